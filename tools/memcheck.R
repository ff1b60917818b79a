# Runs the test suite under valgrind memcheck, one R process per test file,
# several at a time, and fails on any invalid read or write, use of
# uninitialised memory, invalid free, or definitely lost block whose stack
# passes through Varnok's shared object, and on any test that fails.
#
#   R_LIBS=.lib Rscript tools/memcheck.R [JOBS=cores-1] [OUT=.memcheck] [FILTER=regex]
#
# Child processes that tests start (callr) are not traced. The Netlib test and
# the fuzz regressions are left out (see below). Known noise of R and Clp is
# suppressed by tools/valgrind.supp, each entry with its reason.

args <- commandArgs(trailingOnly = TRUE)
setting <- function(name, default) {
  hit <- grep(paste0("^", name, "="), args, value = TRUE)
  v <- if (length(hit)) sub("^[^=]*=", "", hit[length(hit)]) else Sys.getenv(name, "")
  if (nzchar(v)) v else default
}
jobs <- as.integer(setting("JOBS", as.character(max(1L, parallel::detectCores() - 1L))))
out <- setting("OUT", ".memcheck")
filter <- setting("FILTER", "")
supp <- normalizePath("tools/valgrind.supp", mustWork = TRUE)
if (!nzchar(Sys.which("valgrind")))
  stop("memcheck needs valgrind (Debian: apt-get install valgrind)", call. = FALSE)

files <- list.files("tests/testthat", pattern = "^test-.*\\.R$", full.names = TRUE)
# Netlib is far too slow under valgrind; every call of the fuzz regressions runs
# in an untraced child, so valgrind would only slow their parent down.
files <- files[!basename(files) %in% c("test-netlib.R", "test-fuzz-regressions.R")]
if (nzchar(filter)) files <- files[grepl(filter, basename(files))]
unlink(out, recursive = TRUE)
dir.create(out, recursive = TRUE)
out <- normalizePath(out)

valgrind <- paste(
  "valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite",
  "--errors-for-leak-kinds=definite --track-origins=yes --num-callers=50 --error-limit=no",
  paste0("--suppressions=", supp))

runOne <- function(f) {
  name <- sub("\\.R$", "", basename(f))
  res <- file.path(out, paste0(name, ".result"))
  script <- file.path(out, paste0(name, ".run.R"))
  writeLines(c(
    "suppressPackageStartupMessages(library(testthat))",
    sprintf("r <- as.data.frame(test_file(%s, package = 'Varnok', load_package = 'installed', reporter = 'silent', stop_on_failure = FALSE))",
            deparse(normalizePath(f))),
    sprintf("writeLines(as.character(c(nrow(r), sum(r$failed > 0 | r$error), sum(r$skipped))), %s)",
            deparse(res)),
    # Dropped handles are finalized here, the rest by R at exit.
    "invisible(gc())"), script)
  log <- file.path(out, paste0(name, ".%p.vg"))
  cmd <- sprintf("cd tests/testthat && %s -d %s --vanilla --slave -f %s > %s 2>&1",
                 file.path(R.home("bin"), "R"),
                 shQuote(paste0(valgrind, " --log-file=", log)), shQuote(script),
                 shQuote(file.path(out, paste0(name, ".out"))))
  t0 <- Sys.time()
  status <- system2("bash", c("-c", shQuote(cmd)))
  list(name = name, status = status, secs = as.numeric(Sys.time() - t0, units = "secs"),
       result = if (file.exists(res)) as.integer(readLines(res)) else NULL)
}

Sys.unsetenv("VARNOK_NETLIB")
# Tests that would take hours under valgrind (gctorture) look for this.
Sys.setenv(VARNOK_MEMCHECK = "1")
t0 <- Sys.time()
runs <- parallel::mclapply(files, runOne, mc.cores = jobs, mc.preschedule = FALSE)

# A valgrind log is a series of records separated by blank lines; a record
# opens with its kind and goes on with the stack.
records <- function(log) {
  lines <- sub("^==[0-9]+== ?", "", readLines(log, warn = FALSE))
  grp <- cumsum(lines == "")
  split(lines[lines != ""], grp[lines != ""])
}
errorKind <- paste(c("^Invalid (read|write|free)", "^Mismatched free", "uninitialised",
                     "^Source and destination overlap", "^Argument .* of function",
                     "are definitely lost", "^Process terminating"), collapse = "|")
# A frame of Varnok's code: its shared object, or one of its source files
# where valgrind has the debugging information.
srcFiles <- basename(list.files("src", pattern = "\\.(cpp|h)$"))
ourFrame <- paste0("Varnok\\.so|\\((", paste(gsub(".", "\\.", srcFiles, fixed = TRUE), collapse = "|"),
                   "):[0-9]+\\)")
# Also uninitialised memory that Clp made and the library handed to R, where
# R is the one to trip over it: the origin (--track-origins) names Clp.
ours <- function(r) {
  any(grepl(ourFrame, r)) || grepl("^Process terminating", r[1]) ||
    (grepl("uninitialised", r[1]) && any(grepl("libClp|libCoinUtils", r)))
}

bad <- 0L
report <- character(0)
for (run in runs) {
  logs <- list.files(out, pattern = paste0("^", run$name, "\\.[0-9]+\\.vg$"), full.names = TRUE)
  hits <- list()
  for (log in logs) for (r in records(log)) {
    if (length(r) && grepl(errorKind, r[1]) && ours(r)) hits[[length(hits) + 1]] <- r
  }
  tests <- run$result
  failed <- is.null(tests) || tests[2] > 0
  line <- sprintf("%-22s %5.0f s  %s tests%s, %d memory error(s) in the library", run$name,
                  run$secs, if (is.null(tests)) "?" else tests[1],
                  if (is.null(tests)) " (the run did not finish)" else if (tests[2] > 0)
                    sprintf(" (%d failed)", tests[2]) else "", length(hits))
  report <- c(report, line)
  if (failed || length(hits)) {
    bad <- bad + 1L
    if (failed) report <- c(report, paste0("    ", utils::tail(readLines(
      file.path(out, paste0(run$name, ".out")), warn = FALSE), 20)))
    # R's own frames say little; the kind, the library's and Clp's frames and
    # the origin do.
    for (r in utils::head(hits, 10))
      report <- c(report, paste0("    ", utils::head(c(r[1], grep("libR\\.so", r[-1], value = TRUE, invert = TRUE)), 30)), "")
  }
}
cat(report, sep = "\n")
cat(sprintf("memcheck: %d test files under valgrind in %.0f s; %s\n", length(runs),
            as.numeric(Sys.time() - t0, units = "secs"),
            if (bad) sprintf("%d with failures or memory errors (logs in %s)", bad, out)
            else "clean"))
quit(status = if (bad) 1L else 0L)
