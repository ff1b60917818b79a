getters <- c(obj = "getObjCoefs", rowLower = "getRowLower", rowUpper = "getRowUpper",
             colLower = "getColLower", colUpper = "getColUpper")
setters <- c(obj = "chgObjCoefs", rowLower = "chgRowLower", rowUpper = "chgRowUpper",
             colLower = "chgColLower", colUpper = "chgColUpper")
snapshot <- function(h) lapply(getters, function(g) clp(g, h))

test_that("a new model has direction 1 and no arrays; resizing gives Clp's defaults", {
  h <- newModel()
  expect_identical(clp("getObjDir", h), 1)
  expect_identical(snapshot(h), lapply(getters, function(g) double(0)))

  clp("resize", h, 2L, 3L)
  expect_identical(snapshot(h), list(obj = c(0, 0, 0), rowLower = rep(-DBL_MAX, 2),
                                     rowUpper = rep(DBL_MAX, 2), colLower = c(0, 0, 0),
                                     colUpper = rep(DBL_MAX, 3)))
})

test_that("setObjDir stores the direction as R converts it to a double", {
  cases <- list(list(-1, -1), list(2, 2), list(0.5, 0.5), list(0, 0), list(Inf, Inf),
                list(NA, NA_real_), list(NaN, NaN), list(-1L, -1), list(c(3, 4), 3),
                list(TRUE, 1))
  h <- newModel()
  for (cs in cases) {
    clp("setObjDir", h, cs[[1]])
    expect_identical(clp("getObjDir", h), cs[[2]], label = deparse(cs[[1]]))
  }
})

test_that("each chg maps only the open side beyond 1e20 and touches only its own array", {
  above <- 1e20 + 2^14  # the next double above 1e20
  cases <- list(
    list("rowUpper", c(5, Inf, 1e20, 2e20, above, -Inf, -2e27, NA),
         c(5, DBL_MAX, 1e20, DBL_MAX, DBL_MAX, -Inf, -2e27, NA)),
    list("colUpper", c(Inf, 1e20, above, -Inf, NaN, 0, 7, -0),
         c(DBL_MAX, 1e20, DBL_MAX, -Inf, NaN, 0, 7, -0)),
    list("rowLower", c(-Inf, -1e20, -1e21, Inf, 2e27, NA, NaN, -0),
         c(-DBL_MAX, -1e20, -DBL_MAX, Inf, 2e27, NA, NaN, -0)),
    list("colLower", c(-Inf, -1e20, -1e21, Inf, NA, -above, 1e30, 3),
         c(-DBL_MAX, -1e20, -DBL_MAX, Inf, NA, -DBL_MAX, 1e30, 3)),
    # objective coefficients are never mapped
    list("obj", c(1, Inf, -Inf, 1e30, -1e30, NA, NaN, -0),
         c(1, Inf, -Inf, 1e30, -1e30, NA, NaN, -0))
  )
  for (cs in cases) {
    h <- newModel()
    clp("resize", h, 8L, 8L)
    before <- snapshot(h)
    expect_null(clp(setters[[cs[[1]]]], h, cs[[2]]))
    after <- snapshot(h)
    # bitwise: NA apart from NaN, -0 apart from 0, the largest double apart from Inf
    expect_true(identical(after[[cs[[1]]]], cs[[3]], num.eq = FALSE), label = cs[[1]])
    expect_identical(after[names(after) != cs[[1]]], before[names(before) != cs[[1]]],
                     label = cs[[1]])
  }
})

test_that("a chg vector must cover the model's count; longer ones give their leading entries", {
  counts <- c(obj = 3, rowLower = 2, rowUpper = 2, colLower = 3, colUpper = 3)
  for (k in names(setters)) {
    h <- load23()
    before <- snapshot(h)
    n <- counts[[k]]
    expect_error(clp(setters[[k]], h, seq_len(n - 1) + 0.5), sprintf("%d are needed", n),
                 label = k)
    expect_error(clp(setters[[k]], h, double(0)), sprintf("%d are needed", n), label = k)
    expect_error(clp(setters[[k]], h, seq_len(n)), "numeric", label = k)
    expect_identical(snapshot(h), before, label = k)

    clp(setters[[k]], h, c(seq_len(n) + 0.5, 99, 100))
    got <- clp(getters[[k]], h)
    expect_identical(got, seq_len(n) + 0.5, label = k)
    # the result is a copy: changing it leaves the model alone
    got[1] <- -7
    expect_identical(clp(getters[[k]], h), seq_len(n) + 0.5, label = k)
  }
})

test_that("all twelve fail in the guard before reading their second argument", {
  h <- newModel()
  clp("delProb", h)
  foreign <- getNativeSymbolInfo("initCLP", "Varnok")$address
  for (f in c(getters, "getObjDir")) {
    expect_error(clp(f, h), "You passed a nil value!", fixed = TRUE, label = f)
    expect_error(clp(f, foreign), "You must pass a clp problem!", fixed = TRUE, label = f)
  }
  for (f in c(setters, "setObjDir")) {
    expect_error(clp(f, h, NULL), "You passed a nil value!", fixed = TRUE, label = f)
    expect_error(clp(f, foreign, NULL), "You must pass a clp problem!", fixed = TRUE, label = f)
  }
})

test_that("after an incomplete restore, every missing array is an R error, not a crash", {
  # A regression here writes through a null pointer, so it runs in a child.
  res <- inChild(function(getters, setters) {
    quiet23 <- function() load23(newModel(-1L))
    bytes <- savedBytes(quiet23())
    files <- list(cut200 = bytes[1:200], cut400 = bytes[1:400],
                  noRowUpper = withoutRowUpper(bytes))
    lapply(files, function(b) {
      r <- restoreBytes(b, into = quiet23())
      h <- r$h
      msg <- function(expr) tryCatch({ expr; "" }, error = conditionMessage)
      list(ret = r$ret, rows = clp("getNumRows", h), cols = clp("getNumCols", h),
           get = vapply(getters, function(g) msg(clp(g, h)), ""),
           chg = vapply(setters, function(s) msg(clp(s, h, rep(1, 3))), ""))
    })
  }, getters = getters, setters = setters)

  expect_identical(vapply(res, `[[`, 0L, "ret"), c(cut200 = 1L, cut400 = 1L, noRowUpper = 0L))
  for (r in res) {
    expect_identical(c(r$rows, r$cols), c(2L, 3L))
    missing <- r$get != ""
    expect_true(any(missing))
    expect_match(r$get[missing], "holds no")
    # a chg fails exactly where its array is missing
    expect_identical(r$chg != "", missing)
    expect_match(r$chg[missing], "holds no")
  }
  expect_true(all(res$cut200$get != ""))
  expect_identical(names(which(res$noRowUpper$get != "")), "rowUpper")
})
