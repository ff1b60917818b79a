# MPS reading, saving and restoring. The fixtures are small MPS texts written
# to temporary files; models are kept at log level -1 so the reader is quiet.

goodMps <- c(
  "NAME          TESTPROB",
  "ROWS",
  " N  COST",
  " L  LIM1",
  " G  LIM2",
  " E  MYEQN",
  "COLUMNS",
  "    XONE      COST         1.0   LIM1         1.0",
  "    XONE      LIM2         1.0",
  "    YTWO      COST         2.0   LIM1         1.0",
  "    YTWO      MYEQN       -1.0",
  "    ZTHREE    COST        -1.0   MYEQN        1.0",
  "RHS",
  "    RHS       COST        10.0",
  "    RHS       LIM1         4.0   LIM2         1.0",
  "    RHS       MYEQN        7.0",
  "BOUNDS",
  " UP BND       XONE         4.0",
  " LO BND       YTWO        -1.0",
  " UP BND       YTWO         1.0",
  "ENDATA")

# goodMps with lines inserted after the first line that matches `after`.
withLines <- function(lines, after) append(goodMps, lines, after = grep(after, goodMps)[1])

writeMps <- function(lines, ext = ".mps") {
  f <- tempfile(fileext = ext)
  writeLines(lines, f)
  f
}

writeCompressed <- function(con, f) {
  writeLines(goodMps, con)
  close(con)
  f
}

quietModel <- function() newModel(-1L)

# What a test compares to tell one problem from another.
shape <- function(h) {
  list(rows = clp("getNumRows", h), cols = clp("getNumCols", h), obj = clp("getObjCoefs", h),
       colLower = clp("getColLower", h), colUpper = clp("getColUpper", h),
       rowLower = clp("getRowLower", h), rowUpper = clp("getRowUpper", h))
}

test_that("readMPS returns the reader's result and loads the problem only when it may", {
  faulty3 <- withLines(c("    RHS       NOSUCH1      1.0", "    RHS       NOSUCH2      1.0",
                         "    RHS       NOSUCH3      1.0"), "^RHS")
  gz <- tempfile(fileext = ".mps.gz")
  bz <- tempfile(fileext = ".mps.bz2")
  cases <- list(
    list("a missing file", tempfile(fileext = ".mps"), FALSE, -1L, FALSE),
    list("a bad first record", writeMps("GARBAGE"), FALSE, -2L, FALSE),
    list("an empty file", writeMps(character(0)), FALSE, -3L, FALSE),
    list("three faulty records", writeMps(faulty3), FALSE, 3L, FALSE),
    list("three faulty records, ignored", writeMps(faulty3), TRUE, 3L, TRUE),
    list("an unreadable section", writeMps(withLines("FOOBAR", "^ E")), FALSE, 100000L, FALSE),
    list("an unreadable section, ignored", writeMps(withLines("FOOBAR", "^ E")), TRUE, 100000L,
         FALSE),
    list("a good file", writeMps(goodMps), FALSE, 0L, TRUE),
    # the installed Clp reads compressed files
    list("a gzip file", writeCompressed(gzfile(gz, "w"), gz), FALSE, 0L, TRUE),
    list("a bzip2 file", writeCompressed(bzfile(bz, "w"), bz), FALSE, 0L, TRUE))
  before <- shape(load23())
  for (cs in cases) {
    h <- load23(quietModel())
    expect_identical(clp("readMPS", h, cs[[2]], TRUE, cs[[3]]), cs[[4]], label = cs[[1]])
    if (cs[[5]]) {
      expect_identical(c(clp("getNumRows", h), clp("getNumCols", h)), c(3L, 3L), label = cs[[1]])
      expect_identical(clp("getColUpper", h), c(4, 1, DBL_MAX), label = cs[[1]])
    } else {
      expect_identical(shape(h), before, label = cs[[1]])
    }
  }
})

test_that("readMPS takes the names when asked, and NA flags count as true", {
  faulty3 <- withLines(c("    RHS       NOSUCH1      1.0", "    RHS       NOSUCH2      1.0",
                         "    RHS       NOSUCH3      1.0"), "^RHS")
  good <- writeMps(goodMps)
  receiver <- strrep(" ", 10)
  for (keep in list(TRUE, 1L, NA, NA_integer_)) {
    h <- quietModel()
    expect_identical(clp("readMPS", h, good, keep, FALSE), 0L)
    expect_identical(clp("lengthNames", h), 6L, label = paste("keep-names", keep))
    clp("colName", h, 2L, receiver)
    expect_identical(receiver, "ZTHREE")
  }
  h <- quietModel()
  expect_identical(clp("readMPS", h, good, FALSE, FALSE), 0L)
  expect_identical(clp("lengthNames", h), 0L)
  expect_error(clp("rowName", h, 0L, receiver), "no name")
  # an NA ignore-errors flag loads the faulty file's problem
  h <- quietModel()
  expect_identical(clp("readMPS", h, writeMps(faulty3), TRUE, NA), 3L)
  expect_identical(clp("getNumRows", h), 3L)
})

test_that("a read without names drops the names of the problem it replaces", {
  h <- quietModel()
  clp("readMPS", h, writeMps(goodMps), TRUE, FALSE)
  renamed <- sub("LIM1", "CAP1", goodMps)
  expect_identical(clp("readMPS", h, writeMps(renamed), FALSE, FALSE), 0L)
  expect_identical(clp("lengthNames", h), 0L)
  expect_error(clp("rowName", h, 0L, "        "), "no name")
  # a failed read keeps the names it found
  clp("readMPS", h, writeMps(renamed), TRUE, FALSE)
  expect_identical(clp("readMPS", h, tempfile(), FALSE, FALSE), -1L)
  r <- "      "
  clp("rowName", h, 0L, r)
  expect_identical(r, "CAP1")
})

test_that("readMPS sets the problem name and the objective offset, and ignores OBJSENSE", {
  h <- quietModel()
  expect_identical(clp("readMPS", h, writeMps(goodMps), TRUE, FALSE), 0L)
  r <- strrep(" ", 20)
  clp("probName", h, 100L, r)
  expect_identical(r, "TESTPROB")
  # the RHS of the objective row is an offset of 10, which getObjVal subtracts
  expect_identical(clp("getObjVal", h), -10)
  expect_identical(clp("solveInitial", h), 0L)
  expect_equal(sum(clp("getObjCoefs", h) * clp("getColPrim", h)), -7)
  expect_equal(clp("getObjVal", h), -17)

  # Clp prints its OBJSENSE notice whatever the log level, so read in a child
  # whose output goes to a file
  maxFile <- writeMps(append(goodMps, c("OBJSENSE", "    MAX"), after = 1))
  out <- tempfile()
  dirs <- inChild(function(f) {
    sapply(c(1, -1), function(d) {
      h <- newModel(-1L)
      clp("setObjDir", h, d)
      c(clp("readMPS", h, f, TRUE, FALSE), clp("getObjDir", h))
    })
  }, maxFile, stdout = out)
  expect_identical(dirs, rbind(c(0, 0), c(1, -1)))
  expect_match(readLines(out), "MAX found after OBJSENSE", all = FALSE)
})

test_that("readMPS reads standard input for - and stdin", {
  input <- writeMps(goodMps)
  code <- paste0("loadNamespace('Varnok'); h <- attr(.Call('initProb', 't', PACKAGE = 'Varnok'),",
                 " 'clp_ptr'); .Call('setLogLevel', h, -1L, PACKAGE = 'Varnok');",
                 " r <- .Call('readMPS', h, '%s', TRUE, FALSE, PACKAGE = 'Varnok');",
                 " cat('result', r, .Call('getNumRows', h, PACKAGE = 'Varnok'),",
                 " .Call('getNumCols', h, PACKAGE = 'Varnok'), '\\n')")
  rscript <- file.path(R.home("bin"), "Rscript")
  libs <- paste0("R_LIBS=", paste(.libPaths(), collapse = .Platform$path.sep))
  for (name in c("-", "stdin")) {
    out <- system2(rscript, c("-e", shQuote(sprintf(code, name))), stdin = input, stdout = TRUE,
                   env = libs)
    expect_identical(grep("^result", out, value = TRUE), "result 0 3 3 ", label = name)
  }
})

test_that("save and restore give a fresh model the saved problem; its log level stays", {
  h <- quietModel()
  clp("readMPS", h, writeMps(goodMps), TRUE, FALSE)
  clp("setObjDir", h, -1)
  clp("scaleModel", h, 2L)
  expect_identical(clp("solveInitial", h), 0L)
  clp("setLogLevel", h, 3L)
  f <- tempfile()
  expect_identical(clp("saveModel", h, f), 0L)

  k <- newModel(0L)
  expect_identical(clp("restoreModel", k, f), 0L)
  expect_identical(shape(k), shape(h))
  matrix <- function(m) lapply(c("getNumNnz", "getVecStart", "getInd", "getVecLen", "getNnz"),
                               function(g) clp(g, m))
  expect_identical(matrix(k), matrix(h))
  expect_identical(clp("getObjDir", k), -1)
  expect_identical(clp("getSolStatus", k), 0L)
  expect_identical(clp("getScaleFlag", k), 2L)
  expect_identical(clp("getObjVal", k), clp("getObjVal", h))
  expect_identical(clp("getColPrim", k), clp("getColPrim", h))
  expect_identical(clp("getLogLevel", k), 0L)
  # a fresh receiver each time: a name handed back cuts the next to its length
  nameOf <- function(m, what, i) {
    r <- strrep(" ", 20)
    clp(what, m, i, r)
    r
  }
  names <- function(m) {
    c(sapply(0:2, function(i) nameOf(m, "rowName", i)),
      sapply(0:2, function(j) nameOf(m, "colName", j)),
      nameOf(m, "probName", 100L), clp("lengthNames", m))
  }
  expect_identical(names(k), c("LIM1", "LIM2", "MYEQN", "XONE", "YTWO", "ZTHREE", "TESTPROB", "6"))
})

test_that("a restored model with names saves and restores again with the same names", {
  # Clp leaves a restored model's name lists twice as long, which made a
  # second save abort
  got <- inChild(function(mps) {
    nameOf <- function(m, what, i) {
      r <- strrep(" ", 20)
      clp(what, m, i, r)
      r
    }
    names <- function(m) {
      c(sapply(seq_len(clp("getNumRows", m)) - 1L, function(i) nameOf(m, "rowName", i)),
        sapply(seq_len(clp("getNumCols", m)) - 1L, function(j) nameOf(m, "colName", j)),
        clp("lengthNames", m))
    }
    h <- newModel(-1L)
    clp("readMPS", h, mps, TRUE, FALSE)
    # a name length above the longest name survives the round trip too
    clp("delRows", h, 1L, 2L)
    clp("addRows", h, 1L, 0, 1, c(0L, 1L), 0L, 1)
    clp("delRows", h, 1L, 2L)
    files <- c(tempfile(), tempfile())
    saved <- clp("saveModel", h, files[1])
    k <- newModel(-1L)
    restored <- clp("restoreModel", k, files[1])
    again <- clp("saveModel", k, files[2])
    k2 <- newModel(-1L)
    list(results = c(saved, restored, again, clp("restoreModel", k2, files[2])),
         names = list(names(h), names(k), names(k2)))
  }, writeMps(goodMps))
  expect_identical(got$results, c(0L, 0L, 0L, 0L))
  want <- c("LIM1", "LIM2", "XONE", "YTWO", "ZTHREE", "8")
  expect_identical(got$names, list(want, want, want))
})

test_that("saveModel refuses a model without a matrix or columns and leaves the file", {
  f <- tempfile()
  writeBin(as.raw(1:16), f)
  cases <- list(
    list("a new model", quietModel(), "needs a constraint matrix"),
    list("a resized model", { h <- quietModel(); clp("resize", h, 2L, 3L); h },
         "needs a constraint matrix"),
    list("a loaded 0x0 model", { h <- quietModel(); clp("loadProblem", h, 0L, 0L, integer(0),
                                                          0L, numeric(0), NULL, NULL, NULL, NULL,
                                                          NULL); h }, "at least one column"),
    list("a 2x0 model", { h <- quietModel(); clp("loadProblem", h, 0L, 2L, integer(0), 0L,
                                                   numeric(0), NULL, NULL, NULL, NULL, NULL); h },
         "at least one column"))
  for (cs in cases) {
    expect_error(clp("saveModel", cs[[2]], f), cs[[3]], label = cs[[1]])
    expect_identical(readBin(f, "raw", 100), as.raw(1:16), label = cs[[1]])
  }
  # a model with columns and no rows has a matrix, and saves
  h <- quietModel()
  clp("loadProblem", h, 3L, 0L, integer(0), c(0L, 0L, 0L, 0L), numeric(0), NULL, NULL,
      c(1, 2, 3), NULL, NULL)
  expect_identical(clp("saveModel", h, f), 0L)
  k <- quietModel()
  expect_identical(clp("restoreModel", k, f), 0L)
  expect_identical(c(clp("getNumRows", k), clp("getNumCols", k)), c(0L, 3L))
  expect_identical(clp("getObjCoefs", k), c(1, 2, 3))
})

test_that("saveModel after a shrinking resize of a named model saves the names it keeps", {
  got <- inChild(function() {
    h <- newModel(-1L)
    clp("loadProblem", h, 3L, 2L, c(0L, 1L, 0L, 1L), c(0L, 2L, 3L, 4L), c(1, 2, 3, 4),
        NULL, NULL, NULL, NULL, NULL)
    clp("copyNames", h, c("a", "bb", "ccc"), c("r1", "r2"))
    clp("resize", h, 1L, 2L)
    f <- tempfile()
    saved <- clp("saveModel", h, f)
    k <- newModel(-1L)
    restored <- clp("restoreModel", k, f)
    nameOf <- function(what, i) {
      r <- strrep(" ", 4)
      clp(what, k, i, r)
      r
    }
    c(saved, restored, clp("lengthNames", k), nameOf("colName", 0L), nameOf("colName", 1L),
      nameOf("rowName", 0L))
  })
  expect_identical(got, c("0", "0", "3", "a", "bb", "r1"))
})

test_that("file problems of save and restore come back as results", {
  h <- load23(quietModel())
  expect_identical(clp("saveModel", h, file.path(tempfile(), "none", "model.sav")), -1L)
  expect_identical(clp("saveModel", h, tempdir()), -1L)
  before <- shape(h)
  expect_identical(clp("restoreModel", h, tempfile()), -1L)
  expect_identical(shape(h), before)
})

test_that("after a truncated restore every file and name entry point errs or answers soundly", {
  h <- quietModel()
  clp("readMPS", h, writeMps(goodMps), TRUE, FALSE)
  clp("solveInitial", h)
  bytes <- savedBytes(h)
  cuts <- unique(c(0L, 1L, 8L, 100L, length(bytes) %/% 2L, 400L, length(bytes) - 100L,
                   length(bytes) - 1L))
  got <- inChild(function(bytes, cuts, mps) {
    sound <- function(expr) tryCatch({ expr; "ok" }, error = function(e) "error")
    lapply(cuts, function(n) {
      restored <- restoreBytes(bytes[seq_len(n)], -1L)
      h <- restored$h
      res <- restored$ret
      nr <- clp("getNumRows", h)
      nc <- clp("getNumCols", h)
      r <- strrep(" ", 10)
      calls <- c(
        lengthNames = sound(stopifnot(is.integer(clp("lengthNames", h)))),
        rowName = sound(clp("rowName", h, 0L, r)),
        colName = sound(clp("colName", h, 0L, r)),
        probName = sound(clp("probName", h, 100L, r)),
        saveModel = sound(clp("saveModel", h, tempfile())),
        copyNames = sound(clp("copyNames", h, paste0("c", seq_len(nc)), paste0("r", seq_len(nr)))),
        rowNameAfterCopy = sound(clp("rowName", h, 0L, r)),
        dropNames = sound(clp("dropNames", h)),
        restoreAgain = sound(clp("restoreModel", h, restored$file)),
        readMPS = sound(stopifnot(clp("readMPS", h, mps, TRUE, FALSE) == 0)),
        restoreWhole = sound(stopifnot(restoreBytes(bytes, into = h)$ret == 0)))
      list(result = res, calls = calls, rows = clp("getNumRows", h))
    })
  }, bytes, cuts, writeMps(goodMps))
  for (i in seq_along(cuts)) {
    expect_identical(got[[i]]$result, 1L, label = paste("cut at", cuts[i]))
    expect_identical(got[[i]]$rows, 3L, label = paste("cut at", cuts[i]))
    expect_identical(unname(got[[i]]$calls[c("lengthNames", "probName", "dropNames",
                                             "readMPS", "restoreWhole")]), rep("ok", 5))
  }
  # no cut leaves a matrix behind, so none can be saved
  expect_true(all(sapply(got, function(g) g$calls[["saveModel"]]) == "error"))
})

test_that("the file name is fetched before the guard, which runs before Clp", {
  h <- quietModel()
  clp("delProb", h)
  for (cl in list(list("readMPS", TRUE, FALSE), list("saveModel"), list("restoreModel"))) {
    expect_error(do.call(clp, c(cl[1], list(h, "x.mps"), cl[-1])), "You passed a nil value!",
                 fixed = TRUE, label = cl[[1]])
    expect_error(do.call(clp, c(cl[1], list(h, character(0)), cl[-1])), "file name",
                 label = cl[[1]])
    expect_error(do.call(clp, c(cl[1], list(h, 1), cl[-1])), "file name", label = cl[[1]])
  }
})
