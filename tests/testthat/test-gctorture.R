# The library under garbage-collector stress: with gctorture(TRUE) R collects
# at every allocation, so an object the library forgot to protect is gone
# (and its memory reused) by the time it is used. Each script runs twice in a
# child, once as usual and once under torture, and must give the same values.
# Under valgrind (tools/memcheck.R) a torture run would take hours, and a
# child is not traced anyway, so those tests are left to the normal runs.

underMemcheck <- function() nzchar(Sys.getenv("VARNOK_MEMCHECK"))

# Runs script (a function of no arguments) in a child, plainly and then under
# gctorture, and gives both results.
tortured <- function(script) {
  inChild(function(script) {
    environment(script) <- environment()
    # The byte compiler, run on each new closure, would spend most of the
    # torture run compiling.
    compiler::enableJIT(0)
    plain <- script()
    gctorture(TRUE)
    stressed <- script()
    gctorture(FALSE)
    list(plain = plain, stressed = stressed)
  }, script = script)
}

test_that("the handle, the guard and the finalizer hold under gctorture", {
  skip_if(underMemcheck(), "gctorture under valgrind is far too slow")
  got <- tortured(function() {
    msg <- function(expr) tryCatch({ expr; "none" }, error = conditionMessage)
    p <- clp("initProb", "tortured")
    h <- attr(p, "clp_ptr")
    live <- list(class(p), as.vector(unclass(p)), clp("isCLPptr", h), clp("isNULLptr", h),
                 clp("getNumRows", h))
    copy <- unserialize(serialize(h, NULL))
    foreign <- getNativeSymbolInfo("isCLPptr", "Varnok")$address
    guards <- c(msg(clp("getNumRows", copy)), msg(clp("getNumRows", foreign)),
                msg(clp("getNumRows", p)), msg(clp("delProb", foreign)))
    clp("delProb", h)
    cleared <- list(clp("isCLPptr", h), clp("isNULLptr", h), msg(clp("getNumRows", h)),
                    clp("delProb", h))
    # Handles dropped here are finalized by the collections torture makes.
    for (i in 1:20) load23()
    for (i in 1:20) attr(clp("initProb", "dropped"), "clp_ptr")
    invisible(gc())
    list(live = live, guards = guards, cleared = cleared)
  })
  expect_identical(got$stressed, got$plain)
  expect_identical(got$plain$live, list("clp_ptr", "tortured", TRUE, FALSE, 0L))
  expect_identical(got$plain$cleared, list(TRUE, TRUE, "You passed a nil value!", NULL))
})

test_that("building, solving, saving, reading and naming hold under gctorture", {
  skip_if(underMemcheck(), "gctorture under valgrind is far too slow")
  got <- tortured(function() {
    h <- load23()
    clp("addRows", h, 1L, -Inf, 9, c(0L, 3L), 0:2, c(1, 1, 1))
    clp("addCols", h, 1L, 0, 5, -2, c(0L, 2L), c(0L, 2L), c(1, 1))
    clp("chgColUpper", h, c(10, 10, 10, 4))
    clp("copyNames", h, c("a", "bb", "ccc", "dddd"), c("r1", "r2", "r3"))
    status <- clp("solveInitial", h)
    row <- "        "
    clp("rowName", h, 2L, row)
    col <- "        "
    clp("colName", h, 3L, col)
    f <- tempfile()
    saved <- clp("saveModel", h, f)
    k <- newModel()
    restored <- clp("restoreModel", k, f)
    mps <- tempfile(fileext = ".mps")
    writeLines(c("NAME          TINY", "ROWS", " N  COST", " L  LIM1", "COLUMNS",
                 "    X         COST        -1.0   LIM1         1.0", "RHS",
                 "    RHS       LIM1         4.0", "ENDATA"), mps)
    r <- newModel()
    read <- c(clp("readMPS", r, mps, TRUE, FALSE), clp("dual", r, 0L))
    list(status = status, obj = clp("getObjVal", h), x = clp("getColPrim", h),
         y = clp("getRowDual", h), rc = clp("getColDual", h), act = clp("getRowPrim", h),
         starts = clp("getVecStart", h), ind = clp("getInd", h), nnz = clp("getNnz", h),
         bounds = list(clp("getRowLower", h), clp("getRowUpper", h), clp("getColLower", h),
                       clp("getColUpper", h), clp("getObjCoefs", h)),
         names = c(row, col), saved = c(saved, restored),
         again = list(clp("getNumRows", k), clp("getColPrim", k), clp("lengthNames", k)),
         read = read, readObj = clp("getObjVal", r), version = clp("version"))
  })
  expect_identical(got$stressed, got$plain)
  expect_identical(got$plain$status, 0L)
  expect_identical(got$plain$saved, c(0L, 0L))
  expect_identical(got$plain$read, c(0L, 0L))
  expect_equal(got$plain$readObj, -4)
})

test_that("handles created and dropped leave no Clp model behind after gc()", {
  # In this process, so that under valgrind a model the finalizer missed is a
  # definitely lost block at exit. The resident size is measured where there
  # is no valgrind: rounds after the first reuse the memory the finalizers
  # freed, where leaked models (some 60 kB each here) would add up.
  rss <- function() {
    status <- "/proc/self/status"
    if (!file.exists(status)) return(NA_real_)
    as.numeric(sub("\\D*(\\d+).*", "\\1", grep("^VmRSS", readLines(status), value = TRUE)))
  }
  n <- if (underMemcheck()) 20L else 300L
  dense <- function() {
    h <- newModel()
    clp("loadProblem", h, 60L, 60L, rep(0:59, 60), seq(0L, 3600L, 60L), rep(1, 3600),
        NULL, NULL, rep(-1, 60), NULL, rep(1, 60))
    h
  }
  round <- function() {
    for (i in seq_len(n)) dense()
    for (i in seq_len(n)) {
      h <- dense()
      if (i %% 2 == 0) clp("delProb", h)
    }
    rm(h)
    invisible(gc())
    rss()
  }
  sizes <- vapply(1:4, function(i) round(), 0)
  expect_identical(clp("isCLPptr", dense()), TRUE)
  skip_if(underMemcheck() || anyNA(sizes), "resident size not measured here")
  # 600 models a round, 400 more after the first: leaked, well over 20 MB.
  expect_lt(sizes[4] - sizes[1], 20000)
})
