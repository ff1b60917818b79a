# Fuzzer for the 60 .Call entry points.
#
#   Rscript tools/fuzz.R [SEED=1] [N=3000] [BATCH=60] [JOBS=8] [LIB=.lib]
#                        [OUT=fuzz-out] [VALGRIND=0] [TIMEOUT=60] [MAXSHRINK=12]
#
# (settings may also come from the environment). It builds models in every
# state a user can reach (new, resized, loaded, solved, named, grown, deleted,
# restored whole or from a truncated file, ...) and calls the entry points on
# them with arguments drawn from a catalogue of hostile values. The calls run
# in batches, each batch in a child R process, so a crash ends only the child.
# A batch whose child dies abnormally is cut down to the smallest sequence of
# steps that still kills a child, and printed as R code. With VALGRIND=1 each
# child runs under memcheck, and an invalid access counts as a crash too.
#
# Exits with status 1 when any batch crashed or hung.

clpPrelude <- 'clp <- function(name, ...) .Call(name, ..., PACKAGE = "Varnok")'

# ---------------------------------------------------------------- child mode
# Rscript tools/fuzz.R --child LIB BATCH.rds PROGRESS OUTCOMES.rds
runChild <- function(lib, batchFile, progressFile, outcomeFile) {
  steps <- readRDS(batchFile)
  suppressPackageStartupMessages(library(Varnok, lib.loc = if (nzchar(lib)) lib else NULL))
  # Files written by the steps (names such as "NA" included) land here.
  setwd(tempdir())
  env <- new.env(parent = globalenv())
  eval(parse(text = clpPrelude), env)
  progress <- file(progressFile, "w")
  outcome <- character(length(steps))
  for (i in seq_along(steps)) {
    writeLines(as.character(i), progress)
    flush(progress)
    outcome[i] <- tryCatch({
      eval(parse(text = steps[[i]]), env)
      "ok"
    }, error = function(e) paste("error:", conditionMessage(e)))
  }
  # Finalizers of every handle still reachable or dropped run here and at exit.
  rm(list = ls(env), envir = env)
  gc()
  saveRDS(outcome, outcomeFile)
  writeLines("DONE", progress)
  close(progress)
  invisible()
}

# ------------------------------------------------------------------ settings
setting <- function(args, name, default) {
  hit <- grep(paste0("^", name, "="), args, value = TRUE)
  v <- if (length(hit)) sub("^[^=]*=", "", hit[length(hit)]) else Sys.getenv(name, "")
  if (!nzchar(v)) return(default)
  if (is.numeric(default)) as.numeric(v) else v
}

# ----------------------------------------------------------------- catalogue
dq <- function(x) deparse1(x, collapse = " ")
pick <- function(x) x[[sample.int(length(x), 1L)]]
chance <- function(p) stats::runif(1) < p

MPS <- c("NAME          TESTPROB", "ROWS", " N  COST", " L  LIM1", " G  LIM2", " E  MYEQN",
         "COLUMNS", "    XONE      COST         1.0   LIM1         1.0",
         "    XONE      LIM2         1.0", "    YTWO      COST         2.0   LIM1         1.0",
         "    YTWO      MYEQN       -1.0", "    ZTHREE    COST        -1.0   LIM2         1.0",
         "    ZTHREE    MYEQN        1.0", "RHS", "    RHS       COST        10.0",
         "    RHS       LIM1         4.0   LIM2         1.0", "    RHS       MYEQN        7.0",
         "BOUNDS", " UP BND       XONE         4.0", " LO BND       YTWO        -1.0",
         " UP BND       YTWO         1.0", "ENDATA")

newCode <- 'h <- attr(clp("initProb", "p"), "clp_ptr")\nclp("setLogLevel", h, 0L)'
load23Code <- paste(newCode, paste0(
  'clp("loadProblem", h, 3L, 2L, c(0L, 1L, 0L, 1L), c(0L, 2L, 3L, 4L), c(1, 2, 3, 4), ',
  'c(0, 0, 0), c(10, 10, 10), c(-1, -1, -1), c(-Inf, -Inf), c(4, 6))'), sep = "\n")
namesCode <- 'clp("copyNames", h, c("a", "bb", "ccc"), c("r1", "r2"))'
mpsFileCode <- function(lines = length(MPS))
  sprintf('local({f <- tempfile(fileext = ".mps"); writeLines(%s, f); f})', dq(utils::head(MPS, lines)))

# Each state: the code that leaves its model in h, and the sizes it has.
states <- list(
  new = list(code = newCode, nr = 0, nc = 0),
  resized = list(code = paste(newCode, 'clp("resize", h, 2L, 3L)', sep = "\n"), nr = 2, nc = 3),
  resizedCols = list(code = paste(newCode, 'clp("resize", h, 0L, 3L)', sep = "\n"), nr = 0, nc = 3),
  loaded = list(code = load23Code, nr = 2, nc = 3),
  loaded0x0 = list(code = paste(newCode,
    'clp("loadProblem", h, 0L, 0L, integer(0), 0L, numeric(0), NULL, NULL, NULL, NULL, NULL)',
    sep = "\n"), nr = 0, nc = 0),
  loadedNoRows = list(code = paste(newCode,
    'clp("loadMatrix", h, 3L, 0L, integer(0), c(0L, 0L, 0L, 0L), numeric(0))', sep = "\n"),
    nr = 0, nc = 3),
  solved = list(code = paste(load23Code, 'clp("solveInitial", h)', sep = "\n"), nr = 2, nc = 3),
  named = list(code = paste(load23Code, namesCode, sep = "\n"), nr = 2, nc = 3),
  grown = list(code = paste(load23Code, 'clp("resize", h, 3L, 5L)', sep = "\n"), nr = 3, nc = 5),
  grownNamed = list(code = paste(load23Code, namesCode, 'clp("resize", h, 4L, 4L)', sep = "\n"),
                    nr = 4, nc = 4),
  shrunkNamed = list(code = paste(load23Code, namesCode, 'clp("resize", h, 1L, 2L)', sep = "\n"),
                     nr = 1, nc = 2),
  deleted = list(code = paste(load23Code, 'clp("delProb", h)', sep = "\n"), nr = 0, nc = 0),
  rowsDeleted = list(code = paste(load23Code, 'clp("delRows", h, 1L, 0L)', sep = "\n"),
                     nr = 1, nc = 3),
  colsDeleted = list(code = paste(load23Code, 'clp("delCols", h, 1L, 1L)', sep = "\n"),
                     nr = 2, nc = 2),
  allRowsDeleted = list(code = paste(load23Code, 'clp("delRows", h, 2L, c(1L, 0L))', sep = "\n"),
                        nr = 0, nc = 3),
  readMps = list(code = paste(newCode, sprintf('clp("readMPS", h, %s, 1L, 0L)', mpsFileCode()),
                              sep = "\n"), nr = 3, nc = 3),
  restored = list(code = paste(load23Code, 'clp("solveInitial", h)',
    'f <- tempfile()', 'clp("saveModel", h, f)', 'h <- attr(clp("initProb", "q"), "clp_ptr")',
    'clp("setLogLevel", h, 0L)', 'clp("restoreModel", h, f)', sep = "\n"), nr = 2, nc = 3),
  restoredNamed = list(code = paste(load23Code, namesCode,
    'f <- tempfile()', 'clp("saveModel", h, f)', 'h <- attr(clp("initProb", "q"), "clp_ptr")',
    'clp("setLogLevel", h, 0L)', 'clp("restoreModel", h, f)', sep = "\n"), nr = 2, nc = 3)
)
# Restores from a file cut at a random length, into a new or a solved model.
truncatedState <- function() {
  cut <- pick(list(0L, 1L, 8L, 50L, 100L, 200L, 300L, 400L, 500L, 600L, 620L,
                   sample.int(700L, 1L)))
  into <- if (chance(0.5)) newCode else paste(load23Code, 'clp("solveInitial", h)', sep = "\n")
  code <- paste(c(load23Code, if (chance(0.4)) namesCode, 'clp("solveInitial", h)',
                  'f <- tempfile()', 'clp("saveModel", h, f)',
                  sprintf('writeBin(utils::head(readBin(f, "raw", 100000L), %dL), f)', cut),
                  into, 'clp("restoreModel", h, f)'), collapse = "\n")
  list(code = code, nr = 2, nc = 3, name = "truncatedRestore")
}

# Values of any kind, for any argument.
hostileAny <- c(
  "NULL", "integer(0)", "numeric(0)", "character(0)", "logical(0)", "list()", "NA",
  "NA_integer_", "NA_real_", "NA_character_", "NaN", "Inf", "-Inf", "-1L", "0L", "1L", "2L",
  "3L", "-2147483647L", "2147483647L", "1e10", "-1e10", "1e300", ".Machine$double.xmax", "2.5",
  "-0.5", "TRUE", "FALSE", '"a"', '""', 'c("a", "b")', "c(0L, 0L)", "c(0L, -1L)",
  "c(3L, 1L, 0L)", "0:4", "c(1, 2)", "c(NA, 1L)", "c(0L, NA)", "1i", "as.raw(1)",
  "quote(x)", "function(x) x", "globalenv()", "list(1L, 2L)", "factor(\"a\")",
  "matrix(1:4, 2L)", "rep(0L, 1000L)", "seq_len(100000L) - 1L", "rep(1e300, 50L)",
  "c(-1, Inf, NaN)", "strrep(\"x\", 100000L)", "c(NA_character_, \"b\")",
  "attr(clp(\"initProb\", \"q\"), \"clp_ptr\")", "clp(\"initProb\", \"q\")",
  "getNativeSymbolInfo(\"version\", \"Varnok\")$address", "new(\"externalptr\")", "h")

# Handles that are not the model's: cleared, foreign, restored from a
# serialization (tag kept, address gone), the problem object, plain values.
hostileHandle <- c(
  "NULL", "1L", '"h"', "NA", "list(h)", "character(0)", "new(\"externalptr\")",
  "getNativeSymbolInfo(\"version\", \"Varnok\")$address",
  "unserialize(serialize(h, NULL))", "clp(\"initProb\", \"q\")",
  "local({g <- attr(clp(\"initProb\", \"q\"), \"clp_ptr\"); clp(\"delProb\", g); g})",
  "structure(h, class = \"clp_ptr\")", "attr(clp(\"initProb\", \"q\"), \"clp_ptr\")",
  "environment()", "quote(h)")

sizeVal <- function(ref) pick(list(0L, 1L, 2L, 3L, ref, ref + 1L, max(ref - 1L, 0L)))
intVec <- function(x) dq(as.integer(x))
dblPool <- c(0, 1, -1, 2.5, 10, -10, Inf, -Inf, NaN, NA, 1e20, -1e20, 2e20, 1e27, 1.1e27, -2e27,
             1e-30, .Machine$double.xmax, -.Machine$double.xmax, 1e300)
dblVec <- function(k) {
  if (k <= 0) return("numeric(0)")
  x <- if (chance(0.6)) stats::runif(k, -10, 10) else sample(dblPool, k, replace = TRUE)
  if (chance(0.6)) x <- round(x, 1)
  dq(x)
}
indexVec <- function(k, bound) {
  if (k <= 0) return("integer(0)")
  v <- if (bound > 0 && chance(0.8)) sample.int(bound, k, replace = k > bound || chance(0.1)) - 1L
       else sample(c(-1L, 0L, bound, bound + 1L, 1000000L), k, replace = TRUE)
  intVec(v)
}
# Starts of k vectors, each of 0 to 2 entries (sometimes more), sometimes broken.
startsFor <- function(k) {
  s <- cumsum(c(0L, sample(0:2, k, replace = TRUE)))
  if (chance(0.1)) s <- s + 1L
  if (chance(0.1) && k >= 2) s[2] <- s[length(s)] + 1L
  if (chance(0.05)) s[length(s)] <- s[length(s)] + 100L
  as.integer(s)
}
stringVal <- function() pick(list('"x"', '""', '"TESTPROB"', 'strrep("n", 300L)', '"\u00e9t\u00e9"',
                                  "NA_character_", 'c("a", "b")', "character(0)"))
fileVal <- function(read) pick(list(
  "tempfile()", '""', '"/nonexistent/dir/file"', "tempdir()", '"-"', "NA_character_",
  'c(tempfile(), "x")', "character(0)", '"f.gms"', mpsFileCode(), mpsFileCode(sample.int(21L, 1L)),
  'local({f <- tempfile(); writeLines("GARBAGE", f); f})',
  'local({f <- tempfile(); writeBin(as.raw(0:255), f); f})',
  if (read) 'local({f <- tempfile(); clp("saveModel", h, f); f})' else "f",
  if (read) corruptSaved() else "tempfile()",
  "f"))
# A model saved by Clp with a few bytes changed, in its scalars or beyond.
corruptSaved <- function() {
  k <- sample.int(3L, 1L)
  at <- sample(c(sample(0:207, k, replace = TRUE), sample(208:700, k, replace = TRUE)), k)
  sprintf(paste0('local({f <- tempfile(); clp("saveModel", h, f); b <- readBin(f, "raw", 100000L); ',
                 'at <- %s; at <- at[at <= length(b)]; b[at] <- as.raw(%s)[seq_along(at)]; writeBin(b, f); f})'),
          intVec(at + 1L), intVec(sample(0:255, k, replace = TRUE)))
}
namesVec <- function(k) {
  if (k <= 0) return(pick(list("NULL", "character(0)")))
  x <- paste0(sample(c("a", "bb", "ccc", "", "longername_", "x"), k, replace = TRUE),
              if (chance(0.3)) seq_len(k) else "")
  if (chance(0.1)) x[sample.int(k, 1L)] <- NA
  dq(x)
}
receiver <- function() pick(list('"                    "', '"    "', '""', "character(0)",
                                 "NA_character_", 'c("  ", "   ")', "1L", "NULL",
                                 'strrep(" ", 200L)'))

# Arguments after the handle, drawn near the state's sizes (nr rows, nc columns).
argsFor <- list(
  setObjDir = function(nr, nc) pick(list("1", "-1", "0", "2.5", "NaN", "Inf", "NA", "-1e300")),
  resize = function(nr, nc) c(intVec(sizeVal(nr)), intVec(sizeVal(nc))),
  addRows = function(nr, nc) {
    k <- sample(0:3, 1L); s <- startsFor(k); nnz <- max(s[length(s)], 0L)
    c(intVec(k), dblVec(k), dblVec(k), intVec(s), indexVec(nnz, nc), dblVec(nnz))
  },
  addCols = function(nr, nc) {
    k <- sample(0:3, 1L); s <- startsFor(k); nnz <- max(s[length(s)], 0L)
    c(intVec(k), dblVec(k), dblVec(k), dblVec(k), intVec(s), indexVec(nnz, nr), dblVec(nnz))
  },
  loadProblem = function(nr, nc) {
    r <- sample(0:4, 1L); k <- sample(0:4, 1L); s <- startsFor(k)
    if (r == 0 && chance(0.8)) s[] <- 0L
    nnz <- max(s[length(s)], 0L)
    opt <- function(n) if (chance(0.2)) "NULL" else dblVec(n)
    c(intVec(k), intVec(r), indexVec(nnz, r), intVec(s), dblVec(nnz), opt(k), opt(k), opt(k),
      opt(r), opt(r))
  },
  loadMatrix = function(nr, nc) {
    r <- sample(0:4, 1L); k <- sample(0:4, 1L); s <- startsFor(k)
    if (r == 0 && chance(0.8)) s[] <- 0L
    nnz <- max(s[length(s)], 0L)
    c(intVec(k), intVec(r), indexVec(nnz, r), intVec(s), dblVec(nnz))
  },
  delRows = function(nr, nc) { k <- sample(0:3, 1L); c(intVec(k), indexVec(k, nr)) },
  delCols = function(nr, nc) { k <- sample(0:3, 1L); c(intVec(k), indexVec(k, nc)) },
  chgObjCoefs = function(nr, nc) dblVec(sizeVal(nc)),
  chgRowLower = function(nr, nc) dblVec(sizeVal(nr)),
  chgRowUpper = function(nr, nc) dblVec(sizeVal(nr)),
  chgColLower = function(nr, nc) dblVec(sizeVal(nc)),
  chgColUpper = function(nr, nc) dblVec(sizeVal(nc)),
  printModel = function(nr, nc) stringVal(),
  setLogLevel = function(nr, nc) pick(list("0L", "-1L", "0L", "-2L", "NA_integer_", "100L")),
  scaleModel = function(nr, nc) pick(list("0L", "1L", "2L", "3L", "4L", "5L", "6L", "-1L",
                                          "NA_integer_", "2147483647L")),
  dual = function(nr, nc) pick(list("0L", "1L", "2L", "3L", "-1L", "NA_integer_", "12L")),
  primal = function(nr, nc) pick(list("0L", "1L", "2L", "3L", "12L", "99L", "100L", "150L",
                                      "200L", "-1L", "NA_integer_")),
  idiot = function(nr, nc) pick(list("0L", "1L", "5L", "26L", "-1L", "NA_integer_")),
  readMPS = function(nr, nc) c(fileVal(TRUE), pick(list("1L", "0L", "TRUE", "NA_integer_", "-3L")),
                               pick(list("0L", "1L", "NA_integer_"))),
  saveModel = function(nr, nc) fileVal(FALSE),
  restoreModel = function(nr, nc) fileVal(TRUE),
  copyNames = function(nr, nc) c(namesVec(sizeVal(nc)), namesVec(sizeVal(nr))),
  rowName = function(nr, nc) c(intVec(sizeVal(nr) - chance(0.7)), receiver()),
  colName = function(nr, nc) c(intVec(sizeVal(nc) - chance(0.7)), receiver()),
  probName = function(nr, nc) c(pick(list("100L", "20L", "15L", "14L", "5L", "1L", "0L", "-1L",
                                          "NA_integer_", "2147483647L")), receiver())
)
noArgs <- c("getObjDir", "getNumRows", "getNumCols", "getObjCoefs", "getRowLower", "getRowUpper",
            "getColLower", "getColUpper", "getNumNnz", "getVecStart", "getInd", "getVecLen",
            "getNnz", "getLogLevel", "getScaleFlag", "solveInitial", "solveInitialDual",
            "solveInitialPrimal", "solveInitialBarrier", "solveInitialBarrierNoCross",
            "getSolStatus", "getObjVal", "getColPrim", "getColDual", "getRowPrim", "getRowDual",
            "dropNames", "lengthNames", "delProb")
for (e in noArgs) argsFor[[e]] <- local(function(nr, nc) character(0))
# The entry points that take no handle.
special <- list(
  initCLP = function() character(0), version = function() character(0),
  initProb = function() stringVal(),
  isCLPptr = function() pick(c("h", hostileHandle, hostileAny)),
  isNULLptr = function() pick(c("h", hostileHandle, hostileAny)))
entryNames <- c(names(argsFor), names(special))
stopifnot(length(entryNames) == 60L, !anyDuplicated(entryNames))

arity <- function(e) {
  if (!is.null(special[[e]])) return(length(special[[e]]()))
  1L + length(argsFor[[e]](2, 3))
}

# One call on the current model, hostile in handle, arguments or arity.
callStep <- function(nr, nc) {
  e <- pick(entryNames)
  if (!is.null(special[[e]])) {
    args <- special[[e]]()
  } else {
    args <- argsFor[[e]](nr, nc)
    # Mutate about a third of the calls in one or two arguments.
    if (length(args) && chance(0.35)) {
      for (i in sample.int(length(args), min(length(args), sample(1:2, 1L))))
        args[i] <- pick(hostileAny)
    }
    args <- c(if (chance(0.08)) pick(hostileHandle) else "h", args)
  }
  if (chance(0.01)) args <- if (length(args) && chance(0.5)) args[-1L] else c(args, "1L")
  list(entry = e, code = sprintf("clp(%s)", paste(c(dq(e), args), collapse = ", ")))
}

makeBatch <- function(n) {
  code <- character(0); entry <- character(0); state <- character(0)
  nr <- 0; nc <- 0
  while (length(code) < n) {
    if (length(code) == 0 || chance(0.1)) {
      s <- if (chance(0.15)) truncatedState() else {
        k <- pick(names(states)); c(states[[k]], name = k)
      }
      nr <- s$nr; nc <- s$nc
      code <- c(code, s$code); entry <- c(entry, NA); state <- c(state, s$name)
    } else {
      st <- callStep(nr, nc)
      code <- c(code, st$code); entry <- c(entry, st$entry); state <- c(state, NA)
    }
  }
  list(code = code, entry = entry, state = state)
}

# -------------------------------------------------------------- running batches
runSteps <- function(steps, cfg, timeout = cfg$TIMEOUT) {
  dir <- tempfile("fuzz-batch-")
  dir.create(dir)
  on.exit(unlink(dir, recursive = TRUE))
  batch <- file.path(dir, "batch.rds"); prog <- file.path(dir, "progress")
  out <- file.path(dir, "outcome.rds"); log <- file.path(dir, "log")
  saveRDS(steps, batch)
  childArgs <- c("--child", shQuote(cfg$LIB), shQuote(batch), shQuote(prog), shQuote(out))
  rcmd <- if (cfg$VALGRIND) {
    vlog <- file.path(dir, "vg.log")
    sprintf("R --vanilla --slave -d %s -f %s --args %s",
            shQuote(paste("valgrind --error-exitcode=99 --log-file=", vlog,
                          if (file.exists(cfg$SUPP)) paste0(" --suppressions=", cfg$SUPP) else "",
                          sep = "")),
            shQuote(cfg$SELF), paste(childArgs, collapse = " "))
  } else {
    sprintf("Rscript --vanilla %s %s", shQuote(cfg$SELF), paste(childArgs, collapse = " "))
  }
  # A memory cap turns a huge count's allocation into a failure Clp reports,
  # instead of a machine brought to its knees.
  limit <- if (cfg$VALGRIND) "" else "ulimit -v 6000000; "
  cmd <- sprintf("%stimeout -s KILL %d %s < /dev/null > %s 2>&1", limit, as.integer(timeout), rcmd,
                 shQuote(log))
  status <- system2("bash", c("-c", shQuote(cmd)))
  progress <- if (file.exists(prog)) readLines(prog, warn = FALSE) else character(0)
  done <- "DONE" %in% progress
  at <- suppressWarnings(max(c(0L, as.integer(setdiff(progress, "DONE"))), na.rm = TRUE))
  outcome <- if (file.exists(out)) readRDS(out) else NULL
  tail <- if (file.exists(log)) utils::tail(readLines(log, warn = FALSE), 12) else character(0)
  if (cfg$VALGRIND && file.exists(vlog) && status == 99)
    tail <- c(tail, utils::head(grep("^==[0-9]+== ", readLines(vlog, warn = FALSE), value = TRUE), 40))
  kind <- if (status == 0 && done) "ok" else if (status == 137 || status == 124) "hang"
          else if (status == 99) "memory error" else "crash"
  # Valgrind's operator new cannot throw: an allocation Clp would see fail
  # (a huge size from a damaged file) ends the process instead.
  if (cfg$VALGRIND && kind == "crash" && file.exists(vlog) &&
      any(grepl("cannot throw exceptions and so is aborting", readLines(vlog, warn = FALSE))))
    kind <- "ok"
  list(status = status, kind = kind, at = at, done = done, outcome = outcome, tail = tail)
}

crashes <- function(r) r$kind != "ok"

# Cuts a crashing sequence down (delta debugging): removes ever smaller chunks
# while the rest still crashes, until no single step can go.
shrink <- function(steps, cfg, kind) {
  still <- function(s) {
    r <- runSteps(s, cfg, timeout = if (kind == "hang") min(cfg$TIMEOUT, 15) else cfg$TIMEOUT)
    r$kind == kind || (kind == "crash" && r$kind == "memory error")
  }
  chunk <- max(1L, length(steps) %/% 2L)
  repeat {
    i <- 1L
    while (i <= length(steps)) {
      drop <- i:min(length(steps), i + chunk - 1L)
      cand <- steps[-drop]
      if (length(cand) && still(cand)) steps <- cand else i <- i + chunk
    }
    if (chunk == 1L) break
    chunk <- max(1L, chunk %/% 2L)
  }
  steps
}

reproCode <- function(steps) {
  c("library(Varnok)", clpPrelude, unlist(strsplit(unlist(steps), "\n", fixed = TRUE)))
}

main <- function(args) {
  self <- sub("^--file=", "", grep("^--file=", commandArgs(FALSE), value = TRUE)[1])
  cfg <- list(SEED = setting(args, "SEED", 1), N = setting(args, "N", 3000),
              BATCH = setting(args, "BATCH", 60), JOBS = setting(args, "JOBS", 8),
              LIB = setting(args, "LIB", ".lib"), OUT = setting(args, "OUT", "fuzz-out"),
              VALGRIND = setting(args, "VALGRIND", 0) != 0, TIMEOUT = setting(args, "TIMEOUT", 60),
              MAXSHRINK = setting(args, "MAXSHRINK", 12),
              SUPP = setting(args, "SUPP", file.path(dirname(self), "valgrind.supp")))
  cfg$SELF <- normalizePath(self)
  if (cfg$VALGRIND && cfg$TIMEOUT == 60) cfg$TIMEOUT <- 3600
  if (nzchar(cfg$LIB)) cfg$LIB <- normalizePath(cfg$LIB, mustWork = TRUE)
  if (nzchar(cfg$SUPP) && file.exists(cfg$SUPP)) cfg$SUPP <- normalizePath(cfg$SUPP)
  dir.create(cfg$OUT, showWarnings = FALSE, recursive = TRUE)
  t0 <- Sys.time()

  set.seed(cfg$SEED)
  nb <- ceiling(cfg$N / cfg$BATCH)
  batches <- lapply(seq_len(nb), function(i) makeBatch(min(cfg$BATCH, cfg$N - (i - 1) * cfg$BATCH)))
  saveRDS(batches, file.path(cfg$OUT, "batches.rds"))
  results <- parallel::mclapply(batches, function(b) runSteps(as.list(b$code), cfg),
                                mc.cores = cfg$JOBS, mc.preschedule = FALSE)

  # What ran: calls per entry point, builds per state, outcomes.
  allEntry <- unlist(lapply(batches, `[[`, "entry"))
  allState <- unlist(lapply(batches, `[[`, "state"))
  ran <- unlist(lapply(seq_along(batches), function(i) {
    r <- results[[i]]; n <- length(batches[[i]]$code)
    seq_len(n) <= (if (r$done) n else r$at)
  }))
  outcomes <- unlist(lapply(seq_along(batches), function(i) {
    o <- results[[i]]$outcome
    if (is.null(o)) rep(NA_character_, length(batches[[i]]$code)) else o
  }))
  isCall <- !is.na(allEntry)
  errs <- outcomes[isCall & !is.na(outcomes) & outcomes != "ok"]
  errs <- gsub("-?[0-9]+(\\.[0-9]+)?(e[-+]?[0-9]+)?", "N", errs)
  errs <- gsub("'[^']*'", "'.'", errs)

  # Where Clp threw or aborted and the library caught it: not crashes, but a
  # check before the call would keep the model usable.
  allCode <- unlist(lapply(batches, `[[`, "code"))
  # The state each call ran in: the batch's last state built before it.
  where <- unlist(lapply(seq_along(batches), function(i)
    sprintf("batch %d step %d", i, seq_along(batches[[i]]$code))))
  inState <- unlist(lapply(batches, function(b) {
    k <- cumsum(!is.na(b$state)); ifelse(k > 0, b$state[!is.na(b$state)][pmax(k, 1L)], "none")
  }))
  caught <- which(isCall & !is.na(outcomes) & grepl("^error: Clp (failed|aborted)", outcomes))
  caughtKind <- gsub("-?[0-9]+", "N", outcomes[caught])
  caughtFirst <- caught[!duplicated(caughtKind)]

  bad <- which(vapply(results, crashes, logical(1)))
  found <- list(); seen <- character(0)
  for (i in bad) {
    r <- results[[i]]; b <- batches[[i]]
    upto <- if (r$done || r$at == 0) length(b$code) else r$at
    sig <- paste(r$kind, if (r$done) "at exit" else b$entry[upto] %||% b$state[upto])
    if (sig %in% seen || length(found) >= cfg$MAXSHRINK) {
      found[[length(found) + 1]] <- list(sig = sig, batch = i, status = r$status, steps = NULL)
      next
    }
    seen <- c(seen, sig)
    kind <- if (r$kind == "memory error") "crash" else r$kind
    steps <- shrink(as.list(b$code[seq_len(upto)]), cfg, kind)
    # Then statement by statement, inside the state builders too.
    steps <- shrink(as.list(unlist(strsplit(unlist(steps), "\n", fixed = TRUE))), cfg, kind)
    again <- runSteps(steps, cfg)
    found[[length(found) + 1]] <- list(sig = sig, batch = i, status = r$status, steps = steps,
                                        tail = again$tail)
  }

  calls <- sum(isCall & ran)
  lines <- c(
    sprintf("Varnok fuzz run: seed %d, %d steps in %d batches (%d entry-point calls run, %d state builds), %s%.0f s",
            cfg$SEED, length(allEntry), nb, calls, sum(!isCall & ran),
            if (cfg$VALGRIND) "under valgrind, " else "", as.numeric(Sys.time() - t0, units = "secs")),
    sprintf("entry points called: %d of 60; states built: %d kinds", length(unique(allEntry[isCall & ran])),
            length(unique(allState[!isCall & ran]))),
    "", "calls per entry point:",
    tally(allEntry[isCall & ran]),
    "", "states built:",
    tally(allState[!isCall & ran]),
    "", sprintf("outcomes: %d returned, %d R errors", sum(outcomes[isCall] == "ok", na.rm = TRUE),
                length(errs)),
    "most frequent R errors:",
    paste0("  ", utils::head(names(sort(table(errs), decreasing = TRUE)), 25), " (",
           utils::head(sort(table(errs), decreasing = TRUE), 25), ")"),
    "", sprintf("calls on which Clp threw or aborted and the library caught it: %d; first of each kind:",
                length(caught)),
    if (length(caughtFirst)) paste0("  [", where[caughtFirst], ", in state ", inState[caughtFirst], "] ",
                                    substr(allCode[caughtFirst], 1, 300), "\n    -> ",
                                    outcomes[caughtFirst]),
    "")
  if (length(found) == 0) {
    lines <- c(lines, "no crash found")
  } else {
    lines <- c(lines, sprintf("%d batch(es) crashed:", length(found)))
    for (k in seq_along(found)) {
      f <- found[[k]]
      lines <- c(lines, "", sprintf("## %s (batch %d, exit status %d)", f$sig, f$batch, f$status))
      if (is.null(f$steps)) { lines <- c(lines, "(same kind as one above; not shrunk)"); next }
      code <- reproCode(f$steps)
      writeLines(code, file.path(cfg$OUT, sprintf("crash-%02d.R", k)))
      lines <- c(lines, sprintf("smallest sequence found (%d steps):", length(f$steps)), "```r", code, "```",
                 "child's last output:", paste0("    ", f$tail))
    }
  }
  writeLines(lines, file.path(cfg$OUT, "report.md"))
  writeLines(lines)
  if (length(found)) quit(status = 1)
}

tally <- function(x) {
  t <- sort(table(x), decreasing = TRUE)
  strwrap(paste(sprintf("%s %d", names(t), t), collapse = ", "), indent = 2, exdent = 2)
}

`%||%` <- function(a, b) if (is.na(a)) b else a

args <- commandArgs(trailingOnly = TRUE)
if (length(args) && args[1] == "--child") {
  runChild(args[2], args[3], args[4], args[5])
} else {
  main(args)
}
