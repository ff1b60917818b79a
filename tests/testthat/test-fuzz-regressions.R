# Call sequences that killed R when tools/fuzz.R found them, cut down to the
# fewest calls. Each runs in a child, step by step, going on past R errors as
# the fuzzer does: the library may refuse any step, but the child must live to
# the end.

steps <- function(...) as.list(substitute(list(...)))[-1]

# "alive", or what became of the child, so that each case of a table fails
# on its own.
survives <- function(sequence) {
  tryCatch(inChild(function(sequence) {
    env <- environment()
    for (s in sequence) try(eval(s, env), silent = TRUE)
    "alive"
  }, sequence = sequence), error = function(e) paste("the child died:", conditionMessage(e)))
}

# A failed restore, then a load that passes every check: the model must be fit
# to solve and save again.
emptyFile <- quote({ f <- tempfile(); writeBin(raw(0), f); f })
load11 <- quote(clp("loadProblem", h, 1L, 1L, 0L, c(0L, 1L), 1, NULL, NULL, NULL, NULL, NULL))

test_that("a restore that fails leaves a model that later loads, solves and saves", {
  after <- list(
    dual = quote(clp("dual", h, 0L)),
    primal = quote(clp("primal", h, 0L)),
    solveInitialDual = quote(clp("solveInitialDual", h)),
    saveModel = quote(clp("saveModel", h, tempfile()))
  )
  for (what in names(after)) {
    got <- survives(list(quote(h <- newModel()), bquote(clp("restoreModel", h, .(emptyFile))),
                         load11, after[[what]]))
    expect_identical(got, "alive", label = what)
  }

  # A saved model cut short, restored over a loaded one, then reloaded.
  expect_identical(survives(steps(
    h <- load23(),
    f <- tempfile(),
    clp("saveModel", h, f),
    writeBin(utils::head(readBin(f, "raw", 100000L), 300L), f),
    clp("restoreModel", h, f),
    clp("loadProblem", h, 3L, 4L, c(1L, 0L, 2L), 0:3, c(1e+300, DBL_MAX, 2e+20), NULL,
        c(-6.6, 9.4, -0.6), c(7.2, -7.7, 9.5), c(-9.9, 2.4, 8.7, 1.2), c(-9.2, 2.2, 1.8, 2.3)),
    clp("solveInitial", h)
  )), "alive")
  expect_identical(survives(steps(
    h <- load23(),
    f <- tempfile(),
    clp("saveModel", h, f),
    writeBin(utils::head(readBin(f, "raw", 100000L), 1L), f),
    clp("restoreModel", h, f),
    clp("readMPS", h, local({
      g <- tempfile(fileext = ".mps")
      writeLines(c("NAME          TESTPROB", "ROWS", " N  COST", " L  LIM1", "COLUMNS",
                   "    XONE      COST         1.0   LIM1         1.0", "RHS",
                   "    RHS       LIM1         4.0", "ENDATA"), g)
      g
    }), DBL_MAX, 1L),
    clp("solveInitialBarrierNoCross", h)
  )), "alive")
})

test_that("a restore of a file saveModel did not write leaves a model that later calls survive", {
  # The first n lines of a small MPS file, in a file of their own.
  mps <- function(n = 22L) bquote({
    f <- tempfile(fileext = ".mps")
    writeLines(utils::head(c(
      "NAME          TESTPROB", "ROWS", " N  COST", " L  LIM1", " G  LIM2", " E  MYEQN",
      "COLUMNS", "    XONE      COST         1.0   LIM1         1.0",
      "    XONE      LIM2         1.0", "    YTWO      COST         2.0   LIM1         1.0",
      "    YTWO      MYEQN       -1.0", "    ZTHREE    COST        -1.0   LIM2         1.0",
      "    ZTHREE    MYEQN        1.0", "RHS", "    RHS       COST        10.0",
      "    RHS       LIM1         4.0   LIM2         1.0", "    RHS       MYEQN        7.0",
      "BOUNDS", " UP BND       XONE         4.0", " LO BND       YTWO        -1.0",
      " UP BND       YTWO         1.0", "ENDATA"), .(n)), f)
    f
  })
  # A saved model with a few bytes changed.
  corrupted <- function(at, to) bquote({
    f <- tempfile()
    clp("saveModel", h, f)
    b <- readBin(f, "raw", 100000L)
    b[.(at)] <- as.raw(.(to))
    writeBin(b, f)
    f
  })
  cases <- list(
    pivotChoice = list(quote(h <- load23()),
                       bquote(clp("restoreModel", h, .(corrupted(c(449L, 197L, 510L),
                                                                 c(115L, 20L, 130L)))))),
    pivotChoiceAfterDelete = list(quote(h <- load23()), quote(clp("delCols", h, 1L, 1L)),
                                  bquote(clp("restoreModel", h, .(corrupted(c(346L, 197L, 8L),
                                                                            c(143L, 241L, 174L)))))),
    mpsThenDual = list(quote(h <- newModel()), bquote(clp("restoreModel", h, .(mps()))),
                       quote(clp("loadProblem", h, 0L, 3L, integer(0), 0L, numeric(0), NULL,
                                 numeric(0), numeric(0), c(6.8, 8.1, -2.4), c(2.5, 1.1e+27, 1e+300))),
                       quote(clp("dual", h, 1L))),
    mpsThenPrimal = list(quote(h <- newModel()), bquote(clp("restoreModel", h, .(mps()))),
                         quote(clp("loadMatrix", h, 3L, 3L, 2L, c(0L, 0L, 1L, 1L), -5.9)),
                         quote(clp("solveInitialPrimal", h))),
    mpsThenRead = list(quote(h <- newModel()), bquote(clp("restoreModel", h, .(mps(11L)))),
                       bquote(clp("readMPS", h, .(mps()), 1L, 0L)),
                       quote(clp("solveInitialBarrier", h))),
    bytes = steps(h <- newModel(),
                  clp("restoreModel", h, { f <- tempfile(); writeBin(as.raw(0:255), f); f }),
                  clp("resize", h, 3L, 3L)),
    ones = steps(h <- newModel(),
                 clp("restoreModel", h, { f <- tempfile(); writeBin(as.raw(rep(1, 4000)), f); f }),
                 clp("resize", h, 1L, 1L), clp("solveInitial", h), clp("saveModel", h, tempfile())),
    mps = list(quote(h <- newModel()), bquote(clp("restoreModel", h, .(mps(5L)))),
               quote(clp("loadProblem", h, 4L, 1L, rep(0L, 102), c(0L, 0L, 1L, 1L, 102L),
                         rep(1, 102), NULL, NULL, NULL, NULL, NULL)),
               quote(clp("solveInitialDual", h))),
    garbage = steps(h <- newModel(),
                    clp("restoreModel", h, { f <- tempfile(); writeLines("GARBAGE", f); f }),
                    clp("loadProblem", h, 4L, 0L, integer(0), c(0L, 0L, 0L, 0L, 0L), numeric(0),
                        c(6, -7.5, -9, -9), c(1.1, 0.3, 4.7, 7.2), c(-Inf, 1e+20, Inf, -1e+20),
                        numeric(0), numeric(0)),
                    clp("solveInitialDual", h))
  )
  for (what in names(cases)) expect_identical(survives(cases[[what]]), "alive", label = what)
})

test_that("a saved model damaged inside its matrix does not crash the restore", {
  skip(paste("Clp trusts the counts and starts of a saved matrix and reads past its arrays",
             "when they are damaged; only a check of Clp's own file format could catch it"))
  expect_identical(survives(steps(
    h <- load23(),
    f <- tempfile(),
    clp("saveModel", h, f),
    b <- readBin(f, "raw", 100000L),
    b[542L] <- as.raw(205L),
    writeBin(b, f),
    clp("restoreModel", h, f)
  )), "alive")
})

test_that("readMPS survives a file name too long for Clp's messages", {
  expect_identical(survives(steps(
    h <- newModel(1L),
    clp("readMPS", h, strrep("x", 1000L), TRUE, 0L),
    clp("readMPS", h, strrep("x", 100000L), TRUE, 0L)
  )), "alive")
})

test_that("idiot survives models built without a load", {
  cases <- list(
    colsOnly = steps(h <- newModel(),
                     clp("addCols", h, 1L, 0, 1, 0, c(0L, 0L), integer(0), numeric(0)),
                     clp("idiot", h, 0L)),
    shrunkToColumns = steps(h <- newModel(),
                            clp("loadMatrix", h, 0L, 3L, integer(0), 0L, numeric(0)),
                            clp("resize", h, 0L, 1L), clp("idiot", h, NA_integer_)),
    rowsAdded = steps(h <- newModel(), clp("resize", h, 0L, 1L),
                      clp("addRows", h, 1L, 0, 1, c(0L, 1L), 0L, 1), clp("idiot", h, 0L)),
    rowsAddedToResized = steps(h <- newModel(), clp("resize", h, 0L, 3L),
                               clp("addRows", h, 3L, c(-0.4, -2.2, -2.6), c(-Inf, 0, DBL_MAX),
                                   c(0L, 2L, 4L, 4L), c(2L, 2L, 1L, 2L), c(-0.2, -2.3, -3.2, 7.8)),
                               clp("idiot", h, -1L))
  )
  for (what in names(cases)) expect_identical(survives(cases[[what]]), "alive", label = what)
})

test_that("idiot returns on an objective coefficient of -Inf", {
  # A hang, not a crash: the child gets a time limit instead.
  got <- tryCatch(callr::r(function() {
    library(Varnok)
    clp <- function(name, ...) .Call(name, ..., PACKAGE = "Varnok")
    h <- attr(clp("initProb", "p"), "clp_ptr")
    clp("setLogLevel", h, 0L)
    clp("loadProblem", h, 1L, 1L, 0L, c(0L, 1L), 1, 0, 10, -Inf, -Inf, 4)
    try(clp("idiot", h, 0L), silent = TRUE)
    "returned"
  }, libpath = .libPaths(), timeout = 30), error = function(e) conditionMessage(e))
  expect_identical(got, "returned")
})
