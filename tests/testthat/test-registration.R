# The .Call table and the call frame every entry point shares.

# Every entry point with its number of arguments, in table order.
entryPoints <- c(
  isCLPptr = 1L, isNULLptr = 1L, initCLP = 0L, delProb = 1L, initProb = 1L,
  setObjDir = 2L, getObjDir = 1L, resize = 3L, addRows = 7L, addCols = 8L,
  getNumRows = 1L, getNumCols = 1L, chgObjCoefs = 2L, getObjCoefs = 1L,
  chgRowLower = 2L, getRowLower = 1L, chgRowUpper = 2L, getRowUpper = 1L,
  chgColLower = 2L, getColLower = 1L, chgColUpper = 2L, getColUpper = 1L,
  loadProblem = 11L, loadMatrix = 6L, getNumNnz = 1L, getVecStart = 1L,
  getInd = 1L, getVecLen = 1L, getNnz = 1L, printModel = 2L, setLogLevel = 2L,
  getLogLevel = 1L, scaleModel = 2L, getScaleFlag = 1L, solveInitial = 1L,
  solveInitialDual = 1L, solveInitialPrimal = 1L, solveInitialBarrier = 1L,
  solveInitialBarrierNoCross = 1L, dual = 2L, primal = 2L, idiot = 2L,
  getSolStatus = 1L, getObjVal = 1L, getColPrim = 1L, getColDual = 1L,
  getRowPrim = 1L, getRowDual = 1L, delRows = 3L, delCols = 3L, readMPS = 4L,
  saveModel = 2L, restoreModel = 2L, version = 0L, dropNames = 1L,
  copyNames = 3L, lengthNames = 1L, rowName = 3L, colName = 3L, probName = 3L
)

# Every entry point except these runs the guard on its first argument.
unguarded <- c("isCLPptr", "isNULLptr", "initCLP", "delProb", "initProb", "version")

guardMessages <- c(nil = "You passed a nil value!", foreign = "You must pass a clp problem!")

test_that("R registered exactly the .Call table, and nothing else", {
  routines <- getDLLRegisteredRoutines("Varnok")
  calls <- routines$.Call
  expect_identical(
    data.frame(name = names(calls), n = vapply(calls, `[[`, 0L, "numParameters"),
               row.names = NULL),
    data.frame(name = names(entryPoints), n = unname(entryPoints))
  )
  expect_length(entryPoints, 60L)
  for (other in c(".C", ".Fortran", ".External")) expect_length(routines[[other]], 0L)
  expect_false(getLoadedDLLs()[["Varnok"]][["dynamicLookup"]])
})

test_that("the library exports the init routine and the entry points, and no other function", {
  nm <- Sys.which("nm")
  skip_if(!nzchar(nm), "nm is not installed")
  so <- getLoadedDLLs()[["Varnok"]][["path"]]
  out <- system2(nm, c("-D", "--defined-only", shQuote(so)), stdout = TRUE)
  fields <- strsplit(trimws(out), "[[:space:]]+")
  text <- vapply(fields[lengths(fields) == 3L & vapply(fields, `[`, "", 2L) == "T"],
                 `[`, "", 3L)
  expect_setequal(text, c("R_init_Varnok", names(entryPoints)))
})

test_that("names outside the table are not found, even when the library exports them", {
  expect_error(clp("finalizeProb", NULL), "not available for .Call")
  # R_init_Varnok is exported; only dynamic lookup could reach it, and calling
  # it without its argument would crash, hence the child.
  out <- inChild(function() {
    tryCatch(.Call("R_init_Varnok", PACKAGE = "Varnok"), error = conditionMessage)
  })
  expect_match(out, "not available for .Call")
})

test_that("R refuses a call with the wrong number of arguments before the entry point runs", {
  for (name in names(entryPoints)) {
    args <- rep(list(NULL), entryPoints[[name]] + 1L)
    expect_error(do.call(clp, c(name, args)), "Incorrect number of arguments", info = name)
  }
  expect_error(clp("getNumRows"), "Incorrect number of arguments \\(0\\), expecting 1")
  h <- newModel()
  expect_error(clp("delProb", h, NULL), "Incorrect number of arguments")
  expect_false(clp("isNULLptr", h))
})

# Arguments of the correct kinds for the entry points that take some of their
# data before the guard, and the positions taken (the handle is position 1).
fetchedFirst <- list(
  addRows = list(args = list(0L, 0, 0, 0L, 0L, 0), fetched = 3:7),
  addCols = list(args = list(0L, 0, 0, 0, 0L, 0L, 0), fetched = 3:8),
  loadProblem = list(args = list(0L, 0L, 0L, 0L, 0, NULL, NULL, NULL, NULL, NULL),
                     fetched = 4:6),
  loadMatrix = list(args = list(0L, 0L, 0L, 0L, 0), fetched = 4:6),
  printModel = list(args = list("p"), fetched = 2L),
  readMPS = list(args = list("f", 0L, 0L), fetched = 2L),
  saveModel = list(args = list("f"), fetched = 2L),
  restoreModel = list(args = list("f"), fetched = 2L),
  rowName = list(args = list(0L, "r"), fetched = 3L),
  colName = list(args = list(0L, "r"), fetched = 3L),
  probName = list(args = list(1L, "r"), fetched = 3L)
)

test_that("a bad handle is reported first, except after the arguments taken before the guard", {
  guarded <- setdiff(names(entryPoints), unguarded)
  expect_length(guarded, 54L)
  # One case per guarded entry point and argument: that argument is a list,
  # which REAL, INTEGER and STRING_ELT all refuse; the others are of the
  # correct kind. An entry point without its guard would crash on these
  # handles, hence the child. A handle reaches the child with a null address.
  cases <- do.call(rbind, lapply(guarded, function(name) {
    n <- entryPoints[[name]]
    data.frame(name = name, n = n, bad = if (n > 1L) 2:n else NA_integer_,
               fetched = if (n > 1L) 2:n %in% fetchedFirst[[name]]$fetched else FALSE)
  }))
  got <- inChild(function(cases, fetchedFirst, handles) {
    vapply(handles, function(handle) {
      vapply(seq_len(nrow(cases)), function(i) {
        name <- cases$name[i]
        args <- fetchedFirst[[name]]$args
        if (is.null(args)) args <- rep(list(list()), cases$n[i] - 1L)
        if (!is.na(cases$bad[i])) args[cases$bad[i] - 1L] <- list(list())
        tryCatch({
          do.call(.Call, c(name, list(handle), args, PACKAGE = "Varnok"))
          "no error"
        }, error = conditionMessage)
      }, "")
    }, character(nrow(cases)))
  }, cases = cases, fetchedFirst = fetchedFirst, handles = list(foreign = NULL, nil = newModel()))
  for (kind in names(guardMessages)) {
    guardFirst <- !cases$fetched
    expect_identical(got[guardFirst, kind], rep(guardMessages[[kind]], sum(guardFirst)),
                     info = kind)
    fetched <- got[cases$fetched, kind]
    expect_false(any(fetched %in% c(guardMessages, "no error")), info = kind)
  }
  # R's own accessor speaks for a numeric argument of the wrong type.
  expect_error(clp("addRows", NULL, 1L, "a", 1, 0L, 0L, 1),
               "REAL() can only be applied to a 'numeric', not a 'character'", fixed = TRUE)
  expect_error(clp("chgRowLower", NULL, "a"), guardMessages[["foreign"]], fixed = TRUE)
})
