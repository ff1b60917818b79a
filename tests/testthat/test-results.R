# The solution a model holds: status, objective value, primal and dual arrays.

getters <- c("getColPrim", "getColDual", "getRowPrim", "getRowDual")

test_that("a new model holds status -1, objective 0 and no arrays", {
  h <- newModel()
  expect_identical(clp("getSolStatus", h), -1L)
  expect_identical(clp("getObjVal", h), 0)
  for (g in getters) expect_identical(clp(g, h), double(0), label = g)
})

test_that("a loaded, unsolved model holds values from its bounds and zero duals", {
  h <- newModel()
  clp("loadMatrix", h, 2L, 3L, c(0L, 2L, 1L), c(0L, 2L, 3L), c(1, 2, 3))
  expect_identical(clp("getColPrim", h), c(0, 0))
  expect_identical(clp("getColDual", h), c(0, 0))
  expect_identical(clp("getRowPrim", h), c(0, 0, 0))
  expect_identical(clp("getRowDual", h), c(0, 0, 0))

  # The lower bound if positive, else the upper bound if negative, else 0;
  # the same bounds on six columns and on six rows (a diagonal matrix).
  bounds <- data.frame(lower = c(2, -5, -3, -Inf, -Inf, 3),
                       upper = c(5, -1, 4, Inf, -2, Inf),
                       value = c(2, -1, 0, 0, -2, 3))
  n <- nrow(bounds)
  h <- lp(n, n, 0:(n - 1), 0:n, rep(1, n), bounds$lower, bounds$upper, rep(1, n),
          bounds$lower, bounds$upper)
  expect_identical(clp("getColPrim", h), bounds$value)
  expect_identical(clp("getRowPrim", h), bounds$value)
  expect_identical(clp("getColDual", h), double(n))
  expect_identical(clp("getRowDual", h), double(n))
  expect_identical(clp("getSolStatus", h), -1L)
})

test_that("a maximisation reports the maximum itself", {
  # max 3x  s.t.  x <= 4,  x >= 0
  h <- lp(1L, 1L, 0L, c(0L, 1L), 1, 0, Inf, 3, -Inf, 4, dir = -1)
  expect_identical(clp("solveInitial", h), 0L)
  expect_identical(clp("getObjVal", h), 12)
  expect_identical(clp("getColPrim", h), 4)
  expect_identical(clp("getRowPrim", h), 4)
})

test_that("reduced costs and row duals follow d = c - A'y for both directions", {
  # Duals worked out by hand from the optimal basis.
  cases <- list(
    # max 3x + 2y  s.t.  x + y <= 4,  x + 3y <= 9,  0 <= x <= 3:  y basic, x at
    # its upper bound; 2 - y1 = 0 gives y = (2, 0) and d_x = 3 - 2 = 1.
    max = list(h = lp(2L, 2L, c(0, 1, 0, 1), c(0, 2, 4), c(1, 1, 1, 3), c(0, 0), c(3, Inf),
                      c(3, 2), c(-Inf, -Inf), c(4, 9), dir = -1),
               obj = 11, x = c(3, 1), act = c(4, 6), y = c(2, 0), d = c(1, 0)),
    # min 2x + 3y  s.t.  x + y >= 4,  0 <= x <= 3:  y basic, x at its upper
    # bound; 3 - y1 = 0 gives y = 3 and d_x = 2 - 3 = -1.
    min = list(h = lp(2L, 1L, c(0, 0), c(0, 1, 2), c(1, 1), c(0, 0), c(3, Inf), c(2, 3), 4, Inf),
               obj = 9, x = c(3, 1), act = 4, y = 3, d = c(-1, 0)),
    # the shared 2x3 model: x1, x2 basic; y1 + 2 y2 = -1 and 3 y1 = -1.
    shared = list(h = load23(), obj = -10 / 3, x = c(3, 1 / 3, 0), act = c(4, 6),
                  y = c(-1 / 3, -1 / 3), d = c(0, 0, 1 / 3)))
  for (name in names(cases)) {
    k <- cases[[name]]
    expect_identical(clp("solveInitial", k$h), 0L, label = name)
    expect_equal(clp("getObjVal", k$h), k$obj, label = name)
    expect_equal(clp("getColPrim", k$h), k$x, label = name)
    expect_equal(clp("getRowPrim", k$h), k$act, label = name)
    expect_equal(clp("getRowDual", k$h), k$y, label = name)
    expect_equal(clp("getColDual", k$h), k$d, label = name)
  }
})

test_that("the objective value follows the direction without a new solve", {
  # min x  s.t.  x >= 3
  h <- lp(1L, 1L, 0L, c(0L, 1L), 1, 0, Inf, 1, 3, Inf)
  clp("solveInitial", h)
  expect_identical(clp("getObjVal", h), 3)
  clp("setObjDir", h, -1)
  expect_identical(clp("getObjVal", h), -3)
  clp("setObjDir", h, 0)
  expect_identical(clp("getObjVal", h), 0)
  expect_identical(clp("getColPrim", h), 3)
})

test_that("the status and arrays follow changes of the model", {
  # Adding a row forgets the status; loading a problem keeps it.
  h <- load23()
  clp("solveInitial", h)
  clp("addRows", h, 1L, 0, 1, c(0L, 1L), 0L, 1)
  expect_identical(clp("getSolStatus", h), -1L)
  h <- load23()
  clp("solveInitial", h)
  load23(h)
  expect_identical(clp("getSolStatus", h), 0L)

  # Deleting row 0 of a solved model keeps row 1's entries, at the new count.
  h <- load23()
  clp("solveInitial", h)
  clp("delRows", h, 1L, 0L)
  expect_equal(clp("getRowPrim", h), 6)
  expect_equal(clp("getRowDual", h), -1 / 3)
  expect_equal(clp("getColPrim", h), c(3, 1 / 3, 0))
  expect_identical(clp("getSolStatus", h), -1L)

  h <- newModel()
  clp("resize", h, 0L, 3L)
  expect_identical(clp("getColPrim", h), c(0, 0, 0))
  expect_identical(clp("getColDual", h), c(0, 0, 0))
  expect_identical(clp("getRowPrim", h), double(0))
  expect_identical(clp("getRowDual", h), double(0))
})

test_that("a deleted model's results raise the guard's error", {
  h <- load23()
  clp("delProb", h)
  for (g in c("getSolStatus", "getObjVal", getters))
    expect_error(clp(g, h), "You passed a nil value!", fixed = TRUE, label = g)
})

test_that("a restore cut short gives an R error, not a read through a missing array", {
  # Clp reads the solution arrays first, then the rest; a file cut anywhere
  # leaves the counts with some arrays missing. A read through one would
  # crash, so the cuts run in a child.
  res <- inChild(function(getters) {
    h <- load23()
    clp("solveInitial", h)
    whole <- savedBytes(h)
    out <- list()
    for (cut in seq(0, length(whole) - 1, by = 4)) {
      restored <- restoreBytes(whole[seq_len(cut)])
      if (restored$ret != 1L) stop("a cut file restored")
      r <- restored$h
      counts <- c(clp("getNumCols", r), clp("getNumCols", r), clp("getNumRows", r),
                  clp("getNumRows", r))
      for (k in seq_along(getters))
        out[[length(out) + 1]] <- list(
          getter = getters[k], count = counts[k],
          value = tryCatch(clp(getters[k], r), error = conditionMessage))
    }
    out
  }, getters)
  for (g in unique(vapply(res, `[[`, "", "getter"))) {
    mine <- Filter(function(o) o$getter == g, res)
    refused <- Filter(function(o) is.character(o$value), mine)
    copied <- Filter(function(o) !is.character(o$value), mine)
    expect_gt(length(refused), 0)
    msgs <- vapply(refused, `[[`, "", "value")
    expect_match(msgs, "the model holds no (column|row) (dual )?solution for its \\d+ entries",
                 all = TRUE, label = g)
    expect_true(all(vapply(copied, function(o) length(o$value) == o$count, TRUE)), label = g)
  }
})
