# Solving: the five initial solves, dual, primal and idiot.

# max 3x + 2y  s.t.  x + y <= 4,  x + 3y <= 9,  0 <= x <= 3, y >= 0:  x = 3, y = 1, objective 11
optimal <- function() {
  lp(2L, 2L, c(0, 1, 0, 1), c(0, 2, 4), c(1, 1, 1, 3), c(0, 0), c(3, Inf), c(3, 2),
     c(-Inf, -Inf), c(4, 9), dir = -1)
}
# x + y >= 5 with 0 <= x, y <= 2
infeasible <- function() {
  lp(2L, 1L, c(0, 0), c(0, 1, 2), c(1, 1), c(0, 0), c(2, 2), c(1, 1), 5, Inf)
}
# min -x - 2y  s.t.  x - y >= 2,  x, y >= 0
unbounded <- function() {
  lp(2L, 1L, c(0, 0), c(0, 1, 2), c(1, -1), c(0, 0), c(Inf, Inf), c(-1, -2), 2, Inf)
}

initialSolves <- c("solveInitial", "solveInitialDual", "solveInitialPrimal",
                   "solveInitialBarrier", "solveInitialBarrierNoCross")

solveWith <- function(method, h) {
  if (method %in% c("dual", "primal")) clp(method, h, 0L) else clp(method, h)
}

test_that("every method solves a small problem, and reports infeasible and unbounded ones", {
  methods <- c(initialSolves, "dual", "primal")
  # Without crossover the barrier cannot prove a problem unbounded; it stops at its limit.
  unboundedStatus <- c(2L, 2L, 2L, 2L, 3L, 2L, 2L)
  for (k in seq_along(methods)) {
    m <- methods[k]
    h <- optimal()
    expect_identical(solveWith(m, h), 0L, label = m)
    expect_identical(clp("getSolStatus", h), 0L, label = m)
    expect_equal(clp("getObjVal", h), 11, tolerance = 1e-6, label = m)
    expect_equal(clp("getColPrim", h), c(3, 1), tolerance = 1e-6, label = m)

    h <- infeasible()
    expect_identical(solveWith(m, h), 1L, label = m)
    expect_identical(clp("getSolStatus", h), 1L, label = m)

    h <- unbounded()
    expect_identical(solveWith(m, h), unboundedStatus[k], label = m)
    expect_identical(clp("getSolStatus", h), unboundedStatus[k], label = m)
  }
})

test_that("an initial solve of a model without a matrix returns -1 and leaves the status", {
  # dual on a model with neither objective nor rows sets the status to 0,
  # which shows that the empty solves leave it alone.
  models <- list(
    new = function() newModel(),
    solvedEmpty = function() { h <- newModel(); clp("dual", h, 0L); h },
    resized23 = function() { h <- newModel(); clp("resize", h, 2L, 3L); h },
    resized03 = function() { h <- newModel(); clp("resize", h, 0L, 3L); h })
  for (name in names(models)) for (m in initialSolves) {
    h <- models[[name]]()
    before <- clp("getSolStatus", h)
    expect_identical(clp(m, h), -1L, label = paste(name, m))
    expect_identical(clp("getSolStatus", h), before, label = paste(name, m))
  }
})

test_that("dual on a new model returns 0 and sets the status to 0", {
  h <- newModel()
  expect_identical(clp("dual", h, 0L), 0L)
  expect_identical(clp("getSolStatus", h), 0L)
})

test_that("a values pass alone stops with status 3", {
  h <- load23()
  expect_identical(clp("primal", h, 2L), 3L)
  expect_identical(clp("getSolStatus", h), 3L)

  # After the right-hand side of row 0 is made infeasible, the dual values
  # pass ends before the run reaches a final status.
  h <- load23()
  clp("solveInitial", h)
  clp("chgRowUpper", h, c(-1, 6))
  expect_identical(clp("dual", h, 2L), 3L)
  expect_identical(clp("getSolStatus", h), 3L)
})

test_that("primal takes the decomposition starts", {
  for (v in c(12L, 99L, 112L, 199L)) {
    h <- load23()
    status <- clp("primal", h, v)
    expect_identical(status, if (v < 100L) 0L else 3L, label = v)
    expect_identical(clp("getSolStatus", h), status, label = v)
  }
})

test_that("idiot returns NULL, leaves the status and passes its effort code on", {
  colsAfterIdiot <- function(code) {
    h <- load23()
    clp("idiot", h, code)
    clp("getColPrim", h)
  }
  codes <- list(0L, 5L, NA_integer_, 8L * 3L + 2L, -1L, .Machine$integer.max, 2.9)
  for (code in codes) for (solved in c(FALSE, TRUE)) {
    h <- load23()
    if (solved) clp("solveInitial", h)
    before <- clp("getSolStatus", h)
    expect_null(clp("idiot", h, code), label = format(code))
    expect_identical(clp("getSolStatus", h), before, label = format(code))
  }
  # NA is level 0 with Clp's own pass count, as 0 is; -1 is level 7, as 7 is;
  # 8 * 3 + 2 asks for 3 passes at level 2, unlike 2 alone.
  expect_identical(colsAfterIdiot(NA_integer_), colsAfterIdiot(0L))
  expect_identical(colsAfterIdiot(-1L), colsAfterIdiot(7L))
  expect_false(identical(colsAfterIdiot(26L), colsAfterIdiot(2L)))
  expect_true(any(colsAfterIdiot(0L) != 0))

  h <- newModel()
  expect_null(clp("idiot", h, 0L))
  expect_identical(clp("getSolStatus", h), -1L)
})

test_that("the guard runs before the second argument is converted", {
  for (m in c("dual", "primal", "idiot")) {
    expect_no_warning(expect_error(clp(m, "no handle", "not a number"),
                                   "You must pass a clp problem!", fixed = TRUE))
    h <- newModel()
    clp("delProb", h)
    expect_no_warning(expect_error(clp(m, h, "not a number"), "You passed a nil value!",
                                   fixed = TRUE))
  }
  for (m in initialSolves) expect_error(clp(m, h), "You passed a nil value!", fixed = TRUE)
})

test_that("inputs that abort Clp are refused before Clp runs, the model left as it was", {
  # Each of these killed the process before the checks; a child runs them.
  res <- inChild(function() {
    resized <- function(r, c) {
      h <- newModel()
      clp("resize", h, r, c)
      h
    }
    # A restore cut short leaves the counts and drops the objective and matrix.
    restoredCut <- function() {
      h <- load23()
      clp("solveInitial", h)
      r <- restoreBytes(savedBytes(h)[1:220])
      stopifnot(r$ret == 1L, clp("getNumCols", r$h) == 3L)
      r$h
    }
    attempt <- function(make, method, arg) {
      h <- make()
      before <- clp("getSolStatus", h)
      msg <- tryCatch({ clp(method, h, arg); "no error" }, error = conditionMessage)
      list(msg = msg, kept = identical(clp("getSolStatus", h), before))
    }
    out <- list()
    for (v in list(3L, -1L, 10L, 12L, 100L, NA_integer_))
      out[[paste("dual", v)]] <- attempt(load23, "dual", v)
    for (v in list(3L, 10L, 11L, 100L, 111L, 200L, -1L, NA_integer_, .Machine$integer.max))
      out[[paste("primal", v)]] <- attempt(load23, "primal", v)
    for (rc in list(c(0L, 3L), c(2L, 3L), c(2L, 0L))) {
      make <- function() resized(rc[1], rc[2])
      for (m in c("dual", "primal", "idiot"))
        out[[paste(m, "resized", rc[1], rc[2])]] <- attempt(make, m, 0L)
    }
    out[["primal new"]] <- attempt(newModel, "primal", 0L)
    for (m in c("dual", "primal", "idiot"))
      out[[paste(m, "restoredCut")]] <- attempt(restoredCut, m, 0L)
    out
  })
  for (case in names(res)) {
    expect_match(res[[case]]$msg, "ifValuesPass is|needs a constraint matrix|holds no",
                 label = case)
    expect_true(res[[case]]$kept, label = case)
  }
  expect_match(res[["primal NA"]]$msg, "ifValuesPass is NA", fixed = TRUE)
  expect_match(res[["dual restoredCut"]]$msg, "holds no column lower bounds for its 3 entries", fixed = TRUE)
})

test_that("an abort inside Clp's barrier becomes an R error and detaches the model", {
  # This unbounded problem fails an assertion in Clp's barrier code. The
  # child prints the assertion's message on stderr, so its output is dropped
  # rather than streamed.
  res <- inChild(function() {
    out <- list()
    for (m in c("solveInitialBarrier", "solveInitialBarrierNoCross")) {
      h <- newModel()
      clp("loadProblem", h, 2L, 1L, c(0L, 0L), c(0L, 1L, 2L), c(1, -1), c(0, 0), c(Inf, Inf),
          c(-1, -1), 2, Inf)
      msg <- tryCatch({ clp(m, h); "no error" }, error = conditionMessage)
      after <- tryCatch(clp("getColPrim", h), error = conditionMessage)
      out[[m]] <- list(msg = msg, after = after, null = clp("isNULLptr", h))
    }
    # R keeps its own interrupt handler afterwards.
    out$interrupt <- tryCatch({
      tools::pskill(Sys.getpid(), tools::SIGINT)
      Sys.sleep(5)
      "not interrupted"
    }, interrupt = function(e) "interrupted")
    out
  })
  for (m in c("solveInitialBarrier", "solveInitialBarrierNoCross")) {
    expect_match(res[[m]]$msg, "Clp aborted the solve", fixed = TRUE)
    expect_identical(res[[m]]$after, "You passed a nil value!")
    expect_true(res[[m]]$null)
  }
  expect_identical(res$interrupt, "interrupted")
})
