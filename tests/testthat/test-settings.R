# Runs fun in a child R process and returns its value and the lines it wrote
# on the process's standard output, where Clp prints.
childOutput <- function(fun, ...) {
  out <- tempfile()
  on.exit(unlink(out))
  value <- inChild(fun, ..., stdout = out)
  list(value = value, lines = readLines(out))
}

test_that("a new model starts at log level 1 and scaling mode 3", {
  h <- attr(clp("initProb", "fresh"), "clp_ptr")
  expect_identical(clp("getLogLevel", h), 1L)
  expect_identical(clp("getScaleFlag", h), 3L)
})

test_that("log levels below -1 and NA are ignored; scaling keeps only modes 0 to 5", {
  # each step: the value set, then the value read back
  logSteps <- list(list(3L, 3L), list(-1L, -1L), list(-2L, -1L), list(NA, -1L),
                   list(.Machine$integer.max, .Machine$integer.max), list(0, 0L),
                   list(-.Machine$integer.max, 0L), list(2.9, 2L))
  scaleSteps <- list(list(0L, 0L), list(5L, 5L), list(6L, 5L), list(-1L, 5L), list(NA, 5L),
                     list(1, 1L), list(.Machine$integer.max, 1L), list(0L, 0L))
  h <- load23()
  for (s in logSteps) {
    expect_null(clp("setLogLevel", h, s[[1]]))
    expect_identical(clp("getLogLevel", h), s[[2]], label = paste("log level", s[[1]]))
  }
  for (s in scaleSteps) {
    expect_null(clp("scaleModel", h, s[[1]]))
    expect_identical(clp("getScaleFlag", h), s[[2]], label = paste("scaling", s[[1]]))
  }
  # neither setting touches the other
  expect_identical(clp("getLogLevel", h), 2L)
})

test_that("the guard runs first, after printModel has fetched its prefix", {
  h <- newModel()
  clp("delProb", h)
  foreign <- getNativeSymbolInfo("initCLP", "Varnok")$address
  calls <- list(list("setLogLevel", NULL), list("getLogLevel"), list("scaleModel", NULL),
                list("getScaleFlag"), list("printModel", "p"))
  for (cl in calls) {
    expect_error(do.call(clp, c(cl[1], list(h), cl[-1])), "You passed a nil value!",
                 fixed = TRUE, label = cl[[1]])
    expect_error(do.call(clp, c(cl[1], list(foreign), cl[-1])), "You must pass a clp problem!",
                 fixed = TRUE, label = cl[[1]])
  }
  for (bad in list(1, NULL, character(0))) {
    expect_error(clp("printModel", h, bad), "prefix must be a character vector")
  }
})

test_that("version is the Clp version built against, even before initCLP", {
  v <- callr::r(function() {
    dll <- dyn.load(system.file("libs", paste0("Varnok", .Platform$dynlib.ext),
                                package = "Varnok"))
    .Call(dll$version)
  }, libpath = .libPaths())
  expect_identical(v, clp("version"))
  expect_match(v, "^[0-9]+\\.[0-9]+\\.[0-9]+$")
  expect_false(identical(v, "1.16.5"))
  built <- suppressWarnings(tryCatch(
    system2("pkg-config", c("--modversion", "clp"), stdout = TRUE, stderr = FALSE),
    error = function(e) character(0)))
  if (length(built) == 1) expect_identical(v, built)
})

test_that("printModel refuses a model Clp would print through missing arrays", {
  # Clp reads the matrix unchecked, so a regression kills the process.
  res <- inChild(function() {
    loaded <- function() load23(newModel(-1L))
    resized <- newModel(-1L)
    clp("resize", resized, 1L, 2L)
    bytes <- savedBytes(loaded())
    restore <- function(b, ret) {
      r <- restoreBytes(b, into = loaded())
      stopifnot(r$ret == ret)
      r$h
    }
    vapply(list(new = newModel(-1L), resized = resized, cut = restore(bytes[1:400], 1L),
                noRowUpper = restore(withoutRowUpper(bytes), 0L)),
           function(h) tryCatch({ clp("printModel", h, "p"); "" }, error = conditionMessage),
           "")
  })
  expect_match(res[c("new", "resized")], "needs a constraint matrix")
  expect_match(res[["cut"]], "needs a constraint matrix|holds no")
  expect_match(res[["noRowUpper"]], "holds no row upper bounds")
})

test_that("printModel prints the model on standard output, prefixed line by line", {
  res <- childOutput(function() {
    # level -1 silences the handler, not the printing
    h <- newModel(-1L)
    clp("loadProblem", h, 2L, 1L, c(0L, 0L), c(0L, 1L, 2L), c(1.5, 2.5), c(0, -1), c(5, 6),
        c(1, -1), -Inf, 4)
    for (p in c("PFX", "")) {
      cat("<<", p, "\n", sep = "")
      stopifnot(is.null(clp("printModel", h, p)))
      cat(">>\n")
    }
  })
  blocks <- split(res$lines, cumsum(startsWith(res$lines, "<<")))
  expect_length(blocks, 2)
  for (b in blocks) {
    p <- sub("^<<", "", b[1])
    b <- b[-c(1, length(b))]
    lead <- paste0(p, " ")
    legend <- "  (1 - minimize, -1 - maximize, 0 - ignore)"
    dump <- seq(which(b == "Dumping matrix..."), which(b == "Finished dumping matrix"))
    expect_identical(sum(b == legend), 1L)
    expect_false(any(startsWith(b[dump], "PFX")))
    own <- b[-c(dump, which(b == legend))]
    expect_true(all(startsWith(own, lead)), label = sprintf("prefix '%s'", p))
    if (p == "") expect_false(any(startsWith(own, "  ")))
    body <- substring(own, nchar(lead) + 1)
    expect_identical(sum(startsWith(body, "start[")), 3L)
    expect_identical(body[startsWith(body, "index[")],
                     c("index[0] = 0, value[0] = 1.5", "index[1] = 0, value[1] = 2.5"))
    expect_identical(body[startsWith(body, "collb[")],
                     c("collb[0] = 0, colub[0] = 5, obj[0] = 1",
                       "collb[1] = -1, colub[1] = 6, obj[1] = -1"))
    expect_identical(body[startsWith(body, "rowlb[")], "rowlb[0] = -1.79769e+308, rowub[0] = 4")
    expect_true(any(startsWith(body, "optimization direction = 1")))
  }
})

test_that("the log level decides whether Clp's message handler prints", {
  res <- childOutput(function(missing) {
    h <- newModel()
    vapply(c(-1L, 0L), function(level) {
      clp("setLogLevel", h, level)
      cat("<<level ", level, "\n", sep = "")
      clp("readMPS", h, missing, 1L, 0L)
    }, 0L)
  }, missing = file.path(tempdir(), "no-such-model.mps"))
  expect_identical(res$value, c(-1L, -1L))
  quiet <- which(res$lines == "<<level -1")
  loud <- which(res$lines == "<<level 0")
  expect_identical(loud, quiet + 1L)
  expect_match(res$lines[-seq_len(loud)], "Unable to open file .*no-such-model\\.mps")
})
