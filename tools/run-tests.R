# Runs tests/testthat against the installed package (R_LIBS must reach it),
# prints progress and failures, and closes with one summary line:
#   tests: N passed, N failed[, N skipped]
# counted per test_that() block, errors counting as failures. Exits 1 when
# anything failed. An optional argument is passed to test_dir() as a filter.

args <- commandArgs(trailingOnly = TRUE)
filter <- if (length(args)) args[[1]] else NULL

summaryLine <- function(passed, failed, skipped) {
  line <- sprintf("tests: %d passed, %d failed", passed, failed)
  if (skipped > 0) line <- sprintf("%s, %d skipped", line, skipped)
  line
}

finish <- function(passed, failed, skipped) {
  # Collect dropped handles now, so that nothing they print follows the summary.
  invisible(gc())
  flush(stdout()); flush(stderr())
  cat(summaryLine(passed, failed, skipped), "\n", sep = "")
  flush(stdout())
  quit(save = "no", status = if (failed > 0) 1L else 0L, runLast = FALSE)
}

suppressPackageStartupMessages(library(testthat))

results <- tryCatch(
  test_dir("tests/testthat", filter = filter, package = "Varnok",
           load_package = "installed", stop_on_failure = FALSE,
           reporter = ProgressReporter$new(
             show_praise = FALSE, max_failures = Inf,
             # one line per file in a log, a live spinner only on a terminal
             update_interval = if (cli::is_dynamic_tty()) 0.1 else Inf)),
  error = function(e) {
    message("The test run stopped: ", conditionMessage(e))
    NULL
  })
if (is.null(results)) finish(0L, 1L, 0L)

df <- as.data.frame(results)
if (nrow(df) == 0) {
  message("No tests were run.")
  finish(0L, 1L, 0L)
}
failed <- df$failed > 0 | df$error
skipped <- !failed & df$skipped
finish(sum(!failed & !skipped), sum(failed), sum(skipped))
