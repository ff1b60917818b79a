# Row, column and problem names. A name comes back by replacing element 0 of
# the receiving vector, so every read uses a receiver of its own.

nameOf <- function(h, what, i, width = 20L) {
  r <- strrep(" ", width)
  expect_null(clp(what, h, i, r))
  r
}
rowNames <- function(h) sapply(seq_len(clp("getNumRows", h)) - 1L, nameOf, h = h, what = "rowName")
colNames <- function(h) sapply(seq_len(clp("getNumCols", h)) - 1L, nameOf, h = h, what = "colName")

named23 <- function() {
  h <- load23()
  clp("copyNames", h, c("a", "bb", "ccc"), c("r1", "r2"))
  h
}

test_that("probName bounds the name by the maximum and by the receiving string", {
  h <- newModel()
  cases <- list(list(100L, 20L, "ClpDefaultName"), list(15L, 20L, "ClpDefaultName"),
                list(14L, 20L, "ClpDefaultNam"), list(5L, 20L, "ClpD"), list(1L, 20L, ""),
                list(100L, 4L, "ClpD"), list(100L, 0L, ""), list(2.9, 20L, "C"))
  for (cs in cases) {
    expect_identical(nameOf(h, "probName", cs[[1]], cs[[2]]), cs[[3]],
                     label = paste("maximum", cs[[1]], "into", cs[[2]], "bytes"))
  }
  for (bad in list(0L, -1L, NA_integer_, NA, -.Machine$integer.max)) {
    expect_error(clp("probName", h, bad, strrep(" ", 20)), "maximum", label = paste(bad))
  }
})

test_that("a name handed back leaves other strings with the same text alone", {
  h <- named23()
  receiver <- strrep(" ", 8)
  forProb <- strrep(" ", 8)
  pair <- c(strrep(" ", 8), "second")
  other <- strrep(" ", 8)
  clp("rowName", h, 1L, receiver)
  clp("colName", h, 2L, pair)
  clp("probName", h, 100L, forProb)
  expect_identical(receiver, "r2")
  expect_identical(pair, c("ccc", "second"))
  expect_identical(forProb, "ClpDefau")
  expect_identical(other, "        ")
  expect_identical(nchar(other, "bytes"), 8L)
})

test_that("copyNames takes columns second and rows third, and only as many as the model has", {
  h <- load23()
  clp("copyNames", h, c("a", "bb", "ccc", "dddd"), c("r1", "r2", "ninebytes"))
  expect_identical(clp("lengthNames", h), 3L)
  expect_identical(rowNames(h), c("r1", "r2"))
  expect_identical(colNames(h), c("a", "bb", "ccc"))
  # a receiver shorter than the name gets its first bytes
  expect_identical(nameOf(h, "colName", 2L, 2L), "cc")
  expect_identical(nameOf(h, "rowName", 0L, 0L), "")

  # a second copy replaces the first whole, and the length follows it down
  clp("copyNames", h, c("x", "y", "z"), c("p", "q"))
  expect_identical(clp("lengthNames", h), 1L)
  expect_identical(c(rowNames(h), colNames(h)), c("p", "q", "x", "y", "z"))

  # all names empty: no length, and the names read back empty
  clp("copyNames", h, c("", "", ""), c("", ""))
  expect_identical(clp("lengthNames", h), 0L)
  expect_identical(nameOf(h, "rowName", 0L), "")

  # a model without rows or columns takes NULL for both
  k <- newModel()
  expect_null(clp("copyNames", k, NULL, NULL))
  expect_identical(clp("lengthNames", k), 0L)
})

test_that("dropNames drops row and column names and keeps the problem name", {
  h <- named23()
  expect_null(clp("dropNames", h))
  expect_identical(clp("lengthNames", h), 0L)
  expect_identical(nameOf(h, "probName", 100L), "ClpDefaultName")
  expect_error(clp("rowName", h, 0L, "  "), "no name")
})

test_that("rows and columns added get default names; deletions keep the others in order", {
  h <- named23()
  clp("addRows", h, 1L, 0, 1, c(0L, 1L), 0L, 1)
  expect_identical(rowNames(h), c("r1", "r2", "R0000002"))
  expect_identical(clp("lengthNames", h), 8L)
  clp("addCols", h, 1L, 0, 1, 0, c(0L, 1L), 0L, 1)
  expect_identical(colNames(h), c("a", "bb", "ccc", "C0000003"))
  clp("delRows", h, 2L, c(0L, 1L))
  expect_identical(rowNames(h), "R0000002")
  clp("delCols", h, 2L, c(0L, 1L))
  expect_identical(colNames(h), c("ccc", "C0000003"))
  expect_identical(clp("lengthNames", h), 8L)
  # without names, added rows get none
  k <- load23()
  clp("addRows", k, 1L, 0, 1, c(0L, 1L), 0L, 1)
  expect_identical(clp("lengthNames", k), 0L)
  expect_error(clp("rowName", k, 2L, "  "), "no name")
})

test_that("names out of reach, short name vectors and bad maxima are R errors", {
  # each of these reached Clp, which crashed or read outside its lists
  got <- inChild(function() {
    model <- function(names) {
      h <- newModel()
      clp("loadProblem", h, 3L, 2L, c(0L, 1L, 0L, 1L), c(0L, 2L, 3L, 4L), c(1, 2, 3, 4),
          NULL, NULL, NULL, NULL, NULL)
      if (names) clp("copyNames", h, c("a", "bb", "ccc"), c("r1", "r2"))
      h
    }
    r <- strrep(" ", 8)
    calls <- list(
      rowNameAtCount = quote(clp("rowName", model(TRUE), 2L, r)),
      rowNameBig = quote(clp("rowName", model(TRUE), 1000000L, r)),
      rowNameNegative = quote(clp("rowName", model(TRUE), -1L, r)),
      rowNameNA = quote(clp("rowName", model(TRUE), NA, r)),
      colNameAtCount = quote(clp("colName", model(TRUE), 3L, r)),
      colNameNegative = quote(clp("colName", model(TRUE), -1L, r)),
      rowNameNoNames = quote(clp("rowName", model(FALSE), 0L, r)),
      colNameNoNames = quote(clp("colName", model(FALSE), 0L, r)),
      rowNameNewModel = quote(clp("rowName", attr(clp("initProb", "t"), "clp_ptr"), 0L, r)),
      rowNameNoReceiver = quote(clp("rowName", model(TRUE), 0L, character(0))),
      colNameNumberReceiver = quote(clp("colName", model(TRUE), 0L, 1)),
      probNameZero = quote(clp("probName", model(TRUE), 0L, r)),
      probNameNA = quote(clp("probName", model(TRUE), NA, r)),
      copyRowsNULL = quote(clp("copyNames", model(FALSE), c("a", "b", "c"), NULL)),
      copyColsNULL = quote(clp("copyNames", model(FALSE), NULL, c("r1", "r2"))),
      copyOneRow = quote(clp("copyNames", model(FALSE), c("a", "b", "c"), "r1")),
      copyNumbers = quote(clp("copyNames", model(FALSE), 1:3, c("r1", "r2"))))
    lapply(calls, function(cl) tryCatch({ eval(cl); "no error" },
                                        error = function(e) conditionMessage(e)))
  })
  patterns <- c(rowNameAtCount = "outside", rowNameBig = "outside", rowNameNegative = "outside",
                rowNameNA = "NA", colNameAtCount = "outside", colNameNegative = "outside",
                rowNameNoNames = "no name", colNameNoNames = "no name",
                rowNameNewModel = "outside", rowNameNoReceiver = "receiving",
                colNameNumberReceiver = "receiving", probNameZero = "maximum",
                probNameNA = "maximum", copyRowsNULL = "needs 2 row names; 0 given",
                copyColsNULL = "needs 3 column names; 0 given",
                copyOneRow = "needs 2 row names; 1 given",
                copyNumbers = "character vector")
  for (n in names(patterns)) expect_match(got[[n]], patterns[[n]], label = n)
})

test_that("the receiver is fetched before the guard; copyNames converts only after it", {
  h <- newModel()
  clp("delProb", h)
  for (what in c("rowName", "colName", "probName")) {
    expect_error(clp(what, h, 0L, "  "), "You passed a nil value!", fixed = TRUE)
    expect_error(clp(what, h, 0L, character(0)), "receiving")
  }
  expect_error(clp("copyNames", h, 1, 2), "You passed a nil value!", fixed = TRUE)
  for (what in c("dropNames", "lengthNames")) {
    expect_error(clp(what, h), "You passed a nil value!", fixed = TRUE)
  }
})

test_that("names stay in step with the rows and columns after loads and restores", {
  got <- inChild(function() {
    nameOf <- function(h, what, i) {
      r <- strrep(" ", 20)
      clp(what, h, i, r)
      r
    }
    all <- function(h) c(sapply(seq_len(clp("getNumRows", h)) - 1L, nameOf, h = h, what = "rowName"),
                         sapply(seq_len(clp("getNumCols", h)) - 1L, nameOf, h = h, what = "colName"),
                         clp("lengthNames", h))
    load <- function(h, nc, nr) clp("loadProblem", h, nc, nr, integer(0), rep(0L, nc + 1L),
                                    numeric(0), NULL, NULL, NULL, NULL, NULL)
    out <- list()
    h <- newModel(-1L)
    load(h, 3L, 2L)
    clp("copyNames", h, c("a", "bb", "ccc"), c("r1", "r2"))
    # a load with more rows and columns: old names kept, defaults for the rest
    load(h, 4L, 3L)
    out$grown <- all(h)
    # a load with fewer keeps the first names and the name length
    clp("copyNames", h, c("a", "bb", "ccc", "dddd"), c("r1", "r2", "r3"))
    load(h, 1L, 1L)
    out$shrunk <- all(h)
    clp("addRows", h, 1L, 0, 1, c(0L, 0L), integer(0), numeric(0))
    out$added <- all(h)
    # a restored model: names where they were saved, and rows added after them
    k <- newModel(-1L)
    clp("loadProblem", k, 3L, 3L, c(0L, 1L, 2L), c(0L, 1L, 2L, 3L), c(1, 1, 1), NULL, NULL,
        NULL, NULL, NULL)
    clp("copyNames", k, c("XONE", "YTWO", "ZTHREE"), c("LIM1", "LIM2", "MYEQN"))
    f <- tempfile()
    clp("saveModel", k, f)
    clp("restoreModel", k, f)
    out$restored <- all(k)
    clp("addRows", k, 1L, 0, 1, c(0L, 1L), 0L, 1)
    out$restoredAdded <- all(k)
    out$saved <- clp("saveModel", k, tempfile())
    out
  })
  expect_identical(got$grown, c("r1", "r2", "R0000002", "a", "bb", "ccc", "C0000003", "8"))
  expect_identical(got$shrunk, c("r1", "a", "4"))
  expect_identical(got$added, c("r1", "R0000001", "a", "8"))
  expect_identical(got$restored, c("LIM1", "LIM2", "MYEQN", "XONE", "YTWO", "ZTHREE", "6"))
  expect_identical(got$restoredAdded, c("LIM1", "LIM2", "MYEQN", "R0000003", "XONE", "YTWO",
                                        "ZTHREE", "8"))
  expect_identical(got$saved, 0L)
})
