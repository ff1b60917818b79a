matrixOf <- function(h) {
  list(rows = clp("getNumRows", h), cols = clp("getNumCols", h), nnz = clp("getNumNnz", h),
       starts = clp("getVecStart", h), lens = clp("getVecLen", h), ind = clp("getInd", h),
       val = clp("getNnz", h))
}
bits <- function(x) writeBin(x, raw())

test_that("a loaded matrix reads back as given, without the entries of at most 1e-21", {
  tiny <- 1e-21 + 2^-122  # the next double above 1e-21
  # label, columns, rows, row indices, starts, values, what the getters give
  cases <- list(
    list("2x3", 3L, 2L, c(0L, 1L, 0L, 1L), c(0L, 2L, 3L, 4L), c(1, 2, 3, 4),
         list(nnz = 4L, starts = c(0L, 2L, 3L, 4L), lens = c(2L, 1L, 1L), ind = c(0L, 1L, 0L, 1L),
              val = c(1, 2, 3, 4))),
    list("a zero", 3L, 2L, c(0L, 1L, 0L, 1L), c(0L, 2L, 3L, 4L), c(1, 0, 3, 4),
         list(nnz = 3L, starts = c(0L, 1L, 2L, 3L), lens = c(1L, 1L, 1L), ind = c(0L, 0L, 1L),
              val = c(1, 3, 4))),
    list("small, NaN, NA, Inf", 1L, 8L, 0:7, c(0L, 8L),
         c(1e-21, -1e-21, 2e-21, tiny, NaN, NA, Inf, -0),
         list(nnz = 3L, starts = c(0L, 3L), lens = 3L, ind = c(2L, 3L, 6L),
              val = c(2e-21, tiny, Inf))),
    list("order within a column", 1L, 3L, c(2L, 0L, 1L), c(0L, 3L), c(30, 10, 20),
         list(nnz = 3L, starts = c(0L, 3L), lens = 3L, ind = c(2L, 0L, 1L), val = c(30, 10, 20))),
    list("0x0", 0L, 0L, integer(0), 0L, double(0),
         list(nnz = 0L, starts = 0L, lens = integer(0), ind = integer(0), val = double(0)))
  )
  for (cs in cases) {
    h <- newModel()
    clp("loadMatrix", h, cs[[2]], cs[[3]], cs[[4]], cs[[5]], cs[[6]])
    expect_identical(matrixOf(h), c(list(rows = cs[[3]], cols = cs[[2]]), cs[[7]]),
                     label = cs[[1]])
  }

  # The vectors are copies: changing one leaves the model alone.
  h <- load23()
  s <- clp("getVecStart", h)
  s[1] <- 99L
  v <- clp("getNnz", h)
  v[1] <- 99
  expect_identical(matrixOf(h)[c("starts", "val")], list(starts = c(0L, 2L, 3L, 4L),
                                                        val = c(1, 2, 3, 4)))
})

test_that("added rows and columns keep every entry, bit for bit", {
  payload <- readBin(as.raw(c(1, 0, 0, 0, 0, 0, 0xf8, 0x7f)), "double")  # a NaN of our own
  h <- load23()
  clp("addCols", h, 1L, 0, 1, 0, c(0L, 2L), c(0L, 1L), c(0, payload))
  clp("addRows", h, 1L, 0, 1, c(0L, 4L), c(3L, 0L, 1L, 2L), c(NA, -0, 1e-30, DBL_MAX))
  m <- matrixOf(h)
  expect_identical(m[c("rows", "cols", "nnz", "lens")],
                   list(rows = 3L, cols = 4L, nnz = 10L, lens = c(3L, 2L, 2L, 3L)))
  entries <- function(j) m$starts[j] + seq_len(m$lens[j])
  expect_identical(bits(m$val[entries(4)]), bits(c(0, payload, NA)))
  expect_identical(m$ind[entries(4)], c(0L, 1L, 2L))
  expect_identical(bits(vapply(1:3, function(j) m$val[tail(entries(j), 1)], 0)),
                   bits(c(-0, 1e-30, DBL_MAX)))
})

test_that("deleting columns can leave gaps that the four copies show as Clp keeps them", {
  # three columns of two: the entry of row i in column j is 10 j + i
  load32 <- function() {
    h <- newModel()
    clp("loadMatrix", h, 3L, 2L, c(0L, 1L, 0L, 1L, 0L, 1L), c(0L, 2L, 4L, 6L),
        c(11, 12, 21, 22, 31, 32))
    h
  }
  cases <- list(
    # the last column keeps its place, beyond the element count
    list("middle column", function(h) clp("delCols", h, 1L, 1L),
         list(nnz = 4L, starts = c(0L, 4L, 6L), lens = c(2L, 2L), ind = c(0L, 1L, 0L, 1L),
              val = c(11, 12, 21, 22))),
    # the new first column is copied to the front
    list("first column", function(h) clp("delCols", h, 1L, 0L),
         list(nnz = 4L, starts = c(0L, 4L, 6L), lens = c(2L, 2L), ind = c(0L, 1L, 0L, 1L),
              val = c(21, 22, 21, 22))),
    list("both columns but the last", function(h) clp("delCols", h, 2L, c(1L, 0L)),
         list(nnz = 2L, starts = c(0L, 6L), lens = 2L, ind = c(0L, 1L), val = c(31, 32))),
    # deleting rows closes the storage up
    list("a row", function(h) clp("delRows", h, 1L, 0L),
         list(nnz = 3L, starts = c(0L, 1L, 2L, 3L), lens = c(1L, 1L, 1L), ind = c(0L, 0L, 0L),
              val = c(12, 22, 32))),
    list("the middle column, then a row", function(h) {
      clp("delCols", h, 1L, 1L)
      clp("delRows", h, 1L, 1L)
    }, list(nnz = 2L, starts = c(0L, 1L, 2L), lens = c(1L, 1L), ind = c(0L, 0L), val = c(11, 31))),
    list("all rows", function(h) clp("delRows", h, 2L, 0:1),
         list(nnz = 0L, starts = integer(4), lens = integer(3), ind = integer(0),
              val = double(0))),
    list("all columns", function(h) clp("delCols", h, 3L, 0:2),
         list(nnz = 0L, starts = 0L, lens = integer(0), ind = integer(0), val = double(0)))
  )
  for (cs in cases) {
    h <- load32()
    cs[[2]](h)
    m <- matrixOf(h)
    expect_identical(m[names(cs[[3]])], cs[[3]], label = cs[[1]])
    expect_identical(sum(m$lens), m$nnz, label = cs[[1]])
  }
})

test_that("a model without a constraint matrix reads as one whose matrix is empty", {
  # Clp has no matrix to count the elements of here and would crash.
  got <- inChild(function() {
    quiet <- function() newModel(-1L)
    quiet23 <- function() load23(quiet())
    resized <- function(r, c) function() { h <- quiet(); clp("resize", h, r, c); h }
    bytes <- savedBytes(quiet23())
    restoredCut <- function(n, into) function() restoreBytes(bytes[seq_len(n)], into = into())$h
    models <- list(new = quiet, resized23 = resized(2L, 3L), resized03 = resized(0L, 3L),
                   resized20 = resized(2L, 0L), cut400 = restoredCut(400L, quiet),
                   cut200 = restoredCut(200L, quiet), emptyIntoLoaded = restoredCut(0L, quiet23),
                   cut300IntoLoaded = restoredCut(300L, quiet23))
    getters <- c(rows = "getNumRows", cols = "getNumCols", nnz = "getNumNnz",
                 starts = "getVecStart", lens = "getVecLen", ind = "getInd", val = "getNnz")
    lapply(models, function(make) {
      h <- make()
      lapply(getters, function(g) tryCatch(clp(g, h), error = conditionMessage))
    })
  })
  empty <- function(rows, cols) {
    list(rows = rows, cols = cols, nnz = 0L, starts = integer(cols + 1), lens = integer(cols),
         ind = integer(0), val = double(0))
  }
  expect_identical(got, list(new = empty(0L, 0L), resized23 = empty(2L, 3L),
                             resized03 = empty(0L, 3L), resized20 = empty(2L, 0L),
                             cut400 = empty(2L, 3L), cut200 = empty(0L, 0L),
                             emptyIntoLoaded = empty(2L, 3L), cut300IntoLoaded = empty(2L, 3L)))
})
