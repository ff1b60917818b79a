arrays <- c(rowLower = "getRowLower", rowUpper = "getRowUpper", colLower = "getColLower",
            colUpper = "getColUpper", obj = "getObjCoefs", starts = "getVecStart",
            lens = "getVecLen", ind = "getInd", val = "getNnz")
model <- function(h) {
  c(list(rows = clp("getNumRows", h), cols = clp("getNumCols", h),
         status = clp("getSolStatus", h)), lapply(arrays, function(g) clp(g, h)))
}
# NaN payloads and the sign of zero count: compare the bits.
bits <- function(x) writeBin(x, raw())

test_that("loadProblem takes columns before rows, row indices before starts, NULL as missing", {
  h <- load23()
  expect_identical(model(h), list(
    rows = 2L, cols = 3L, status = -1L, rowLower = c(-DBL_MAX, -DBL_MAX), rowUpper = c(4, 6),
    colLower = c(0, 0, 0), colUpper = c(10, 10, 10), obj = c(-1, -1, -1),
    starts = c(0L, 2L, 3L, 4L), lens = c(2L, 1L, 1L), ind = c(0L, 1L, 0L, 1L), val = c(1, 2, 3, 4)))

  # All five missing gives Clp's defaults, exactly what loadMatrix leaves,
  # also over a model that held bounds, an objective, a direction and names.
  defaults <- list(rowLower = rep(-DBL_MAX, 2), rowUpper = rep(DBL_MAX, 2), colLower = c(0, 0, 0),
                   colUpper = rep(DBL_MAX, 3), obj = c(0, 0, 0))
  viaNull <- newModel()
  clp("loadProblem", viaNull, 3L, 2L, c(0L, 1L, 0L, 1L), c(0L, 2L, 3L, 4L), c(1, 2, 3, 4),
      NULL, NULL, NULL, NULL, NULL)
  expect_identical(model(viaNull)[names(defaults)], defaults)
  clp("setObjDir", h, -1)
  clp("copyNames", h, c("a", "bb", "ccc"), c("r1", "r2"))
  expect_null(clp("loadMatrix", h, 3L, 2L, c(0L, 1L, 0L, 1L), c(0L, 2L, 3L, 4L), c(1, 2, 3, 4)))
  expect_identical(model(h), model(viaNull))
  expect_identical(clp("getObjDir", h), -1)
  expect_identical(clp("lengthNames", h), 3L)

  # Given one at a time, each optional array lands in its own place.
  given <- list(colLower = c(1, 2, 3), colUpper = c(4, 5, 6), obj = c(7, 8, 9),
                rowLower = c(-1, -2), rowUpper = c(1, 2))
  for (k in names(given)) {
    opt <- list(NULL, NULL, NULL, NULL, NULL)
    opt[[match(k, names(given))]] <- given[[k]]
    do.call(clp, c(list("loadProblem", h, 3L, 2L, c(0L, 1L, 0L, 1L), c(0L, 2L, 3L, 4L),
                        c(1, 2, 3, 4)), opt))
    expect_identical(model(h)[names(defaults)], modifyList(defaults, given[k]), label = k)
  }

  # Without rows neither the row indices nor the values are needed.
  clp("loadMatrix", h, 4L, 0L, integer(0), integer(5), double(0))
  expect_identical(model(h)[c("rows", "cols", "starts", "lens", "ind")],
                   list(rows = 0L, cols = 4L, starts = integer(5), lens = integer(4),
                        ind = integer(0)))
})

test_that("bounds are capped beyond 1e27 on a load and 1e20 on an add; NaN and objectives stay", {
  above20 <- 1e20 + 2^14  # the next double above 1e20
  above27 <- 1e27 + 2^38  # two steps above 1e27
  # An upper bound as given, as a load stores it, as an add stores it; lower
  # bounds are their negatives. The last is on the side that is never capped.
  upper <- list(given = c(5e25, Inf, 1e20, above20, 1e27, above27, NaN, NA, -Inf),
                loaded = c(5e25, DBL_MAX, 1e20, above20, 1e27, DBL_MAX, NaN, NA, -Inf),
                added = c(DBL_MAX, DBL_MAX, 1e20, DBL_MAX, DBL_MAX, DBL_MAX, NaN, NA, -Inf))
  lower <- lapply(upper, `-`)
  n <- length(upper$given)
  loaded <- newModel()
  clp("loadProblem", loaded, n, n, integer(0), integer(n + 1L), double(0),
      lower$given, upper$given, upper$given, lower$given, upper$given)
  added <- newModel()
  clp("addRows", added, n, lower$given, upper$given, integer(n + 1L), integer(0), double(0))
  clp("addCols", added, n, lower$given, upper$given, upper$given, integer(n + 1L), integer(0),
      double(0))
  for (how in c("loaded", "added")) {
    h <- if (how == "loaded") loaded else added
    want <- list(rowLower = lower[[how]], rowUpper = upper[[how]], colLower = lower[[how]],
                 colUpper = upper[[how]], obj = upper$given)
    expect_identical(lapply(model(h)[names(want)], bits), lapply(want, bits), label = how)
  }
})

test_that("the solve status: a load keeps it, a change of size resets it", {
  solved <- function() {
    h <- load23()
    expect_identical(clp("solveInitial", h), 0L)
    h
  }
  h <- solved()
  expect_identical(clp("getSolStatus", h), 0L)
  # row: what to do to a solved model, the status it leaves
  steps <- list(
    list("reload", function(h) { load23(h); NULL }, 0L),
    list("loadMatrix", function(h) clp("loadMatrix", h, 3L, 2L, 0:1, c(0L, 1L, 2L, 2L), c(1, 1)),
         0L),
    list("resize to the same counts", function(h) clp("resize", h, 2L, 3L), 0L),
    list("addRows 0", function(h) clp("addRows", h, 0L, 0, 0, 0L, 0L, 0), 0L),
    list("addCols 0", function(h) clp("addCols", h, 0L, 0, 0, 0, 0L, 0L, 0), 0L),
    list("delRows 0", function(h) clp("delRows", h, 0L, integer(0)), 0L),
    list("delCols 0", function(h) clp("delCols", h, 0L, integer(0)), 0L),
    list("addRows 1", function(h) clp("addRows", h, 1L, 0, 1, c(0L, 1L), 2L, 1), -1L),
    list("addCols 1", function(h) clp("addCols", h, 1L, 0, 1, 1, c(0L, 1L), 1L, 1), -1L),
    list("delRows 1", function(h) clp("delRows", h, 1L, 1L), -1L),
    list("delCols 1", function(h) clp("delCols", h, 1L, 0L), -1L),
    list("resize, more rows", function(h) clp("resize", h, 3L, 3L), -1L),
    list("resize, fewer columns", function(h) clp("resize", h, 2L, 2L), -1L)
  )
  for (s in steps) {
    h <- solved()
    before <- model(h)
    expect_null(s[[2]](h))
    expect_identical(clp("getSolStatus", h), s[[3]], label = s[[1]])
    if (grepl(" 0|same", s[[1]])) expect_identical(model(h), before, label = s[[1]])
  }
})

test_that("deleting rows 0 and 2 of four keeps rows 1 and 3; addRows appends after the last row", {
  # four rows, two columns: entry of row i in column j is 10 j + i
  h <- newModel()
  clp("loadProblem", h, 2L, 4L, c(0:3, 0:3), c(0L, 4L, 8L), c(10, 11, 12, 13, 20, 21, 22, 23),
      NULL, NULL, NULL, c(0, 1, 2, 3), c(10, 11, 12, 13))
  clp("delRows", h, 2L, c(2L, 0L))
  m <- model(h)
  expect_identical(m[c("rows", "rowLower", "rowUpper", "ind", "val")],
                   list(rows = 2L, rowLower = c(1, 3), rowUpper = c(11, 13),
                        ind = c(0L, 1L, 0L, 1L), val = c(11, 13, 21, 23)))

  clp("addRows", h, 3L, c(-1, -2, -3), c(1, 2, 3), c(0L, 1L, 1L, 3L), c(1L, 0L, 1L), c(7, 8, 9))
  m <- model(h)
  expect_identical(m$rows, 5L)
  expect_identical(m$rowLower, c(1, 3, -1, -2, -3))
  # new entries follow the column's own: column 0 gets row 4, column 1 rows 2 and 4
  expect_identical(lapply(1:2, function(j) m$ind[m$starts[j] + seq_len(m$lens[j])]),
                   list(c(0L, 1L, 4L), c(0L, 1L, 2L, 4L)))
  expect_identical(lapply(1:2, function(j) m$val[m$starts[j] + seq_len(m$lens[j])]),
                   list(c(11, 13, 8), c(21, 23, 7, 9)))
})

test_that("rows and columns join a model without a matrix only where it has none yet", {
  # Clp would make an empty matrix and number the new vectors in it from 0,
  # putting their entries on the model's existing rows or columns; so these
  # are refused, and allowed where there is nothing to misplace.
  h <- newModel()
  clp("resize", h, 2L, 3L)
  before <- model(h)
  expect_error(clp("addRows", h, 1L, 0, 1, c(0L, 1L), 2L, 5),
               "no constraint matrix for its 2 existing rows")
  expect_error(clp("addCols", h, 1L, 0, 1, 1, c(0L, 1L), 1L, 5),
               "no constraint matrix for its 3 existing columns")
  expect_identical(model(h), before)

  h <- newModel()
  clp("resize", h, 0L, 3L)
  clp("addRows", h, 1L, 0, 1, c(0L, 1L), 2L, 5)
  expect_identical(model(h)[c("rows", "starts", "lens", "ind", "val")],
                   list(rows = 1L, starts = c(0L, 0L, 0L, 1L), lens = c(0L, 0L, 1L),
                        ind = 0L, val = 5))
  h <- newModel()
  clp("resize", h, 2L, 0L)
  clp("addCols", h, 1L, 0, 1, 1, c(0L, 1L), 1L, 5)
  expect_identical(model(h)[c("cols", "starts", "ind", "val")],
                   list(cols = 1L, starts = c(0L, 1L), ind = 1L, val = 5))
  # the matrix now covers both rows
  clp("addRows", h, 1L, 0, 1, c(0L, 1L), 0L, 6)
  expect_identical(model(h)[c("ind", "val")], list(ind = c(1L, 2L), val = c(5, 6)))
})

# The cases below ran into Clp's crashes before the library checked them, and a
# regression would take R down, so they run in one child process, which hands
# back what each case did.
childResults <- local({
  got <- NULL
  function() {
    if (is.null(got)) got <<- inChild(function() {
      # the models here are silent
      quiet <- function() newModel(-1L)
      quiet23 <- function() load23(quiet())
      getters <- c("getNumRows", "getNumCols", "getSolStatus", "getNumNnz", "getVecStart",
                   "getVecLen", "getInd", "getNnz", "getRowLower", "getRowUpper",
                   "getColLower", "getColUpper", "getObjCoefs", "getColPrim", "getRowPrim",
                   "getObjVal", "lengthNames")
      model <- function(h) lapply(setNames(getters, getters), function(g) clp(g, h))
      msg <- function(expr) tryCatch({ expr; "" }, error = conditionMessage)
      names23 <- function(h) { clp("copyNames", h, c("a", "bb", "ccc"), c("r1", "r2")); h }
      rowName <- function(h, i) { r <- strrep(" ", 10); clp("rowName", h, i, r); r }
      colName <- function(h, j) { r <- strrep(" ", 10); clp("colName", h, j, r); r }

      # 1. Input out of contract: an R error, and the model as it was.
      fixtures <- list(
        loaded = function() { h <- quiet23(); clp("solveInitial", h); h },
        resized = function() { h <- quiet(); clp("resize", h, 2L, 3L); h },
        new = quiet)
      # Each case: a fixture, an entry point, arguments that are right but for
      # one, given as its position and value.
      variants <- function(fixture, op, base, wrong) {
        lapply(wrong, function(w) {
          base[[w[[1]]]] <- w[[2]]
          c(list(fixture, op), base)
        })
      }
      startsAndIndices <- function(at, bound) {
        list(list(at, c(0L, 1L)), list(at, c(1L, 1L, 2L)), list(at, c(0L, 2L, 1L)),
             list(at + 1, 0L), list(at + 2, 1), list(at + 1, c(0L, bound)),
             list(at + 1, c(-1L, 1L)), list(at + 1, c(1000000L, 1L)))
      }
      cases <- c(
        list(list("loaded", "resize", -1L, 3L), list("loaded", "resize", 2L, -1L),
             list("loaded", "resize", NA, NA), list("new", "resize", -1L, 2L),
             list("new", "resize", 2L, -1L), list("resized", "resize", 1L, 3L),
             list("resized", "resize", 2L, 2L), list("resized", "resize", 3L, 2L),
             list("resized", "addRows", 1L, 0, 1, c(0L, 1L), 0L, 1),
             list("resized", "addCols", 1L, 0, 1, 1, c(0L, 1L), 0L, 1)),
        # n, lower, upper, starts, column indices, values
        variants("loaded", "addRows", list(2L, c(0, 0), c(1, 1), 0:2, 0:1, c(1, 1)),
                 c(list(list(1, -1L), list(1, NA), list(2, 0), list(3, 1)),
                   startsAndIndices(4, 3L))),
        # n, lower, upper, objective, starts, row indices, values
        variants("loaded", "addCols", list(2L, c(0, 0), c(1, 1), c(0, 0), 0:2, 0:1, c(1, 1)),
                 c(list(list(1, -1L), list(1, NA), list(2, 0), list(3, 1), list(4, 0)),
                   startsAndIndices(5, 2L))))
      # columns, rows, row indices, starts, values, and the five optional arrays
      args23 <- list(3L, 2L, c(0L, 1L, 0L, 1L), c(0L, 2L, 3L, 4L), c(1, 2, 3, 4),
                     c(0, 0, 0), c(10, 10, 10), c(-1, -1, -1), c(-Inf, -Inf), c(4, 6))
      wrong <- list(list(1, -1L), list(1, NA), list(2, -1L), list(2, NA),
                    list(4, c(0L, 2L, 3L)), list(4, c(1L, 2L, 3L, 4L)), list(4, c(-2L, 2L, 3L, 4L)),
                    list(4, c(0L, 3L, 2L, 4L)), list(3, c(0L, 1L, 0L)), list(5, c(1, 2, 3)),
                    list(3, c(0L, 1L, 0L, 2L)), list(3, c(0L, 1L, -1L, 1L)),
                    list(3, c(0L, 1000000L, 0L, 1L)), list(2, 0L))
      cases <- c(cases, variants("loaded", "loadProblem", args23, wrong),
                 variants("loaded", "loadMatrix", args23[1:5], wrong),
                 variants("loaded", "loadProblem", args23,
                          list(list(6, c(0, 0)), list(6, double(0)), list(7, c(10, 10)),
                               list(8, c(-1, -1)), list(9, -Inf), list(10, 4))))
      for (op in c("delRows", "delCols")) {
        cases <- c(cases, variants("loaded", op, list(1L, 0L),
                                   list(list(1, -1L), list(1, NA), list(1, 2L),
                                        list(2, if (op == "delRows") 2L else 3L), list(2, -1L),
                                        list(2, 1000000L), list(2, NA))),
                   list(list("loaded", op, 2L, c(1L, 1L)), list("resized", op, 1L, 0L)))
      }
      outOfContract <- lapply(cases, function(cs) {
        h <- fixtures[[cs[[1]]]]()
        before <- model(h)
        m <- msg(do.call(clp, c(list(cs[[2]], h), cs[-(1:2)])))
        list(label = paste(cs[[1]], cs[[2]], deparse(cs[-(1:2)], width.cutoff = 500L)), msg = m,
             unchanged = identical(model(h), before))
      })

      # 2. Growing a model with a matrix grows the matrix with it.
      grown <- local({
        h <- names23(quiet23())
        clp("solveInitial", h)
        solved <- model(h)
        clp("resize", h, 3L, 5L)
        after <- model(h)
        names <- c(vapply(0:2, function(i) rowName(h, i), ""),
                   vapply(0:4, function(j) colName(h, j), ""))
        printed <- msg(utils::capture.output(clp("printModel", h, "")))
        f <- tempfile()
        saved <- clp("saveModel", h, f)
        k <- quiet()
        restored <- clp("restoreModel", k, f)
        same <- identical(model(k)[getters != "getSolStatus"], after[getters != "getSolStatus"])
        ret <- clp("solveInitial", h)
        resolved <- model(h)
        clp("delCols", h, 2L, c(4L, 0L))
        deleted <- model(h)
        list(solved = solved, after = after, names = names, printed = printed, saved = saved,
             restored = restored, same = same, ret = ret, resolved = resolved,
             deleted = deleted)
      })
      # one count shrinks while the other grows
      mixed <- local({
        h <- names23(quiet23())
        clp("resize", h, 1L, 4L)
        list(model = model(h), names = c(rowName(h, 0L), vapply(0:3, function(j) colName(h, j), "")),
             saved = clp("saveModel", h, tempfile()))
      })
      # a model without a matrix grows without one
      bare <- local({
        h <- names23(fixtures$resized())
        clp("resize", h, 3L, 4L)
        list(model = model(h), names = c(vapply(0:2, function(i) rowName(h, i), ""),
                                         vapply(0:3, function(j) colName(h, j), "")),
             delRows = msg(clp("delRows", h, 1L, 0L)))
      })

      # 3. A restore cut short leaves counts without arrays or a matrix; every
      # operation must refuse it or leave a sound model.
      bytes <- savedBytes(quiet23())
      ops <- list(
        resizeSame = function(h) clp("resize", h, clp("getNumRows", h), clp("getNumCols", h)),
        resizeGrow = function(h) clp("resize", h, clp("getNumRows", h) + 1L,
                                     clp("getNumCols", h) + 1L),
        resizeShrink = function(h) clp("resize", h, 1L, 1L),
        addRows0 = function(h) clp("addRows", h, 0L, 0, 0, 0L, 0L, 0),
        addRows = function(h) clp("addRows", h, 1L, 0, 1, c(0L, 1L), 0L, 1),
        addCols = function(h) clp("addCols", h, 1L, 0, 1, 1, c(0L, 1L), 0L, 1),
        delRows = function(h) clp("delRows", h, 1L, 0L),
        delCols = function(h) clp("delCols", h, 1L, 0L),
        loadProblem = load23)
      # An incomplete model may only be refused or left alone; a whole one
      # (arrays without a matrix) may grow, keeping its values.
      changes <- c("resizeGrow", "resizeShrink", "addRows", "addCols", "delRows", "delCols")
      bounds <- c("getRowLower", "getRowUpper", "getColLower", "getColUpper", "getObjCoefs")
      grew <- function(b, a) {
        identical(a[bounds], Map(c, b[bounds], list(-DBL_MAX, DBL_MAX, 0, DBL_MAX, 0)))
      }
      fresh <- model(quiet23())
      tryModel <- function(h) tryCatch(model(h), error = function(e) NULL)
      cuts <- c(seq(0L, length(bytes) - 1L, by = 6L), 400L, length(bytes) - 1L)
      files <- setNames(lapply(cuts, function(n) bytes[seq_len(n)]), paste0("cut", cuts))
      # Without its row upper bounds the rest restores, matrix included, with 0.
      files$noRowUpper <- withoutRowUpper(bytes)
      partial <- lapply(files, function(b) {
        lapply(list(new = quiet, loaded = quiet23), function(target) {
          vapply(names(ops), function(op) {
            r <- restoreBytes(b, into = target())
            h <- r$h
            ret <- r$ret
            before <- tryModel(h)
            m <- msg(ops[[op]](h))
            if (m != "") return(paste("error", ret))
            after <- tryModel(h)
            sound <- if (op == "loadProblem")
              identical(after[getters != "getObjVal"], fresh[getters != "getObjVal"])
            else if (is.null(before)) !op %in% changes
            else !is.null(after) && (op != "resizeGrow" || grew(before, after))
            if (sound) "ok" else "unsound"
          }, "")
        })
      })

      list(outOfContract = outOfContract, grown = grown, mixed = mixed, bare = bare,
           partial = partial, last = paste0("cut", length(bytes) - 1L))
    })
    got
  }
})

test_that("input out of contract is an R error before Clp is called; the model stays", {
  got <- childResults()$outOfContract
  expect_gt(length(got), 80)
  for (r in got) {
    expect_match(r$msg, paste("is NA|NA at position|is -1; it must|are needed|must begin with 0|decrease at|is outside",
                             "is repeated|constraint matrix|without rows", sep = "|"),
                 label = r$label)
    expect_true(r$unchanged, label = r$label)
  }
  # a few messages in full
  msgs <- vapply(got, `[[`, "", "msg")
  expect_true("the number of rows is -1; it must be 0 or more" %in% msgs)
  expect_true("the column starts decrease at position 3 (2 after 3)" %in% msgs)
  expect_true("the row indices: index 1000000 at position 2 is outside 0 to 1" %in% msgs)
  expect_true("the column indices: index 1 is repeated" %in% msgs)
  expect_true("a problem without rows has no entries, but the column starts end at 4" %in% msgs)
  expect_true("resize to fewer rows or columns needs a constraint matrix; load a problem first"
              %in% msgs)
})

test_that("a growing resize keeps the matrix in step with the model", {
  g <- childResults()$grown
  a <- g$after
  expect_identical(a[c("getNumRows", "getNumCols", "getSolStatus", "getNumNnz", "getVecStart",
                       "getVecLen", "getInd", "getNnz", "getRowLower", "getRowUpper",
                       "getColLower", "getColUpper", "getObjCoefs", "lengthNames")],
                   list(getNumRows = 3L, getNumCols = 5L, getSolStatus = -1L, getNumNnz = 4L,
                        getVecStart = c(0L, 2L, 3L, 4L, 4L, 4L), getVecLen = c(2L, 1L, 1L, 0L, 0L),
                        getInd = c(0L, 1L, 0L, 1L), getNnz = c(1, 2, 3, 4),
                        getRowLower = rep(-DBL_MAX, 3), getRowUpper = c(4, 6, DBL_MAX),
                        getColLower = rep(0, 5), getColUpper = c(10, 10, 10, DBL_MAX, DBL_MAX),
                        getObjCoefs = c(-1, -1, -1, 0, 0), lengthNames = 8L))
  # the solution keeps its entries, the new ones are 0, and so does the value
  s <- g$solved
  expect_identical(a$getColPrim, c(s$getColPrim, 0, 0))
  expect_identical(a$getRowPrim, c(s$getRowPrim, 0))
  expect_identical(a$getObjVal, s$getObjVal)
  expect_identical(g$names, c("r1", "r2", "R0000002", "a", "bb", "ccc", "C0000003", "C0000004"))
  # the model can be printed, saved, restored and solved as any other
  expect_identical(g$printed, "")
  expect_identical(c(g$saved, g$restored, g$ret), c(0L, 0L, 0L))
  expect_true(g$same)
  expect_equal(g$resolved$getObjVal, s$getObjVal)
  expect_identical(g$deleted[c("getNumCols", "getVecStart", "getVecLen", "getColUpper")],
                   # Clp moves the new first column to the front of its storage
                   list(getNumCols = 3L, getVecStart = c(0L, 3L, 4L, 4L),
                        getVecLen = c(1L, 1L, 0L), getColUpper = c(10, 10, DBL_MAX)))

  m <- childResults()$mixed
  expect_identical(m$model[c("getNumRows", "getNumCols", "getVecStart", "getInd", "getNnz",
                             "getRowUpper", "getColUpper")],
                   list(getNumRows = 1L, getNumCols = 4L, getVecStart = c(0L, 1L, 2L, 2L, 2L),
                        getInd = c(0L, 0L), getNnz = c(1, 3), getRowUpper = 4,
                        getColUpper = c(10, 10, 10, DBL_MAX)))
  expect_identical(m$names, c("r1", "a", "bb", "ccc", "C0000003"))
  expect_identical(m$saved, 0L)

  b <- childResults()$bare
  expect_identical(b$model[c("getNumRows", "getNumCols", "getNumNnz", "getVecStart",
                             "getRowLower", "getColUpper", "getObjCoefs")],
                   list(getNumRows = 3L, getNumCols = 4L, getNumNnz = 0L,
                        getVecStart = integer(5), getRowLower = rep(-DBL_MAX, 3),
                        getColUpper = rep(DBL_MAX, 4), getObjCoefs = c(0, 0, 0, 0)))
  expect_identical(b$names, c("r1", "r2", "R0000002", "a", "bb", "ccc", "C0000003"))
  expect_match(b$delRows, "needs a constraint matrix")
})

test_that("after a restore cut short every operation refuses the model or leaves it sound", {
  r <- childResults()
  outcomes <- unlist(r$partial)
  expect_false(any(outcomes == "unsound"))
  # A cut file restores with 1, Clp's sign of an incomplete file.
  cut <- unlist(r$partial[names(r$partial) != "noRowUpper"])
  expect_true(all(cut %in% c("ok", "error 1")))
  expect_true(all(unlist(lapply(r$partial, lapply, `[`, "loadProblem")) == "ok"))
  # the order of the entries: resizeSame, resizeGrow, resizeShrink, addRows0,
  # addRows, addCols, delRows, delCols, loadProblem
  refused <- c("ok", rep("error 1", 2), "ok", rep("error 1", 4), "ok")
  expect_identical(lapply(r$partial$cut400, unname), list(new = refused, loaded = refused))
  # a whole matrix but no row upper bounds: the deletions are refused too
  expect_identical(lapply(r$partial$noRowUpper, unname),
                   rep(list(c("ok", rep("error 0", 2), "ok", rep("error 0", 4), "ok")), 2),
                   ignore_attr = TRUE)
  # Just before the end the arrays are whole and only the matrix is missing:
  # the model grows as one without a matrix.
  expect_identical(unname(r$partial[[r$last]]$new[c("resizeGrow", "resizeShrink", "addRows")]),
                   c("ok", "error 1", "error 1"))
})
