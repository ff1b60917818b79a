# Shared by bench/run.R and bench/mem.R: the large random LP, the rows for the
# addRows runs, and the binary files through which the native program gets
# exactly the same arrays.

vk <- function(name, ...) .Call(name, ..., PACKAGE = "Varnok")

newModel <- function() {
    h <- attr(vk("initProb", "bench"), "clp_ptr")
    vk("setLogLevel", h, 0L)
    h
}

# min c'x, A x >= b, 0 <= x <= 10, with A >= 0 and c > 0: x = 0 is dual
# feasible, and the dual simplex has work only for the rows with b > 0.
# Each column has `perCol` entries in distinct rows.
largeLp <- function(ncols = 1e6L, nrows = 1e5L, perCol = 5L, active = 2000L, seed = 1L) {
    set.seed(seed)
    ncols <- as.integer(ncols); nrows <- as.integer(nrows); perCol <- as.integer(perCol)
    first <- sample.int(nrows, ncols, replace = TRUE) - 1L
    stride <- nrows %/% perCol
    rowIndices <- as.integer((rep(first, each = perCol) + rep(0:(perCol - 1L), ncols) * stride) %% nrows)
    rowLower <- numeric(nrows)
    rowLower[sample.int(nrows, active)] <- 1
    list(ncols = ncols, nrows = nrows,
         colStarts = seq.int(0L, by = perCol, length.out = ncols + 1L),
         rowIndices = rowIndices,
         values = runif(ncols * perCol, 0.1, 1),
         colLower = numeric(ncols), colUpper = rep(10, ncols),
         obj = runif(ncols, 1, 2),
         rowLower = rowLower, rowUpper = rep(Inf, nrows))
}

loadLp <- function(h, lp) {
    vk("loadProblem", h, lp$ncols, lp$nrows, lp$rowIndices, lp$colStarts, lp$values,
       lp$colLower, lp$colUpper, lp$obj, lp$rowLower, lp$rowUpper)
}

# The bytes that the R vectors of an LP take.
vectorBytes <- function(lp) sum(vapply(lp, function(v) as.numeric(object.size(v)), 0))

writeLp <- function(lp, file) {
    con <- file(file, "wb"); on.exit(close(con))
    writeBin(c(lp$ncols, lp$nrows, length(lp$rowIndices)), con)
    writeBin(lp$colStarts, con); writeBin(lp$rowIndices, con); writeBin(lp$values, con)
    writeBin(lp$colLower, con); writeBin(lp$colUpper, con); writeBin(lp$obj, con)
    writeBin(lp$rowLower, con); writeBin(lp$rowUpper, con)
}

readLp <- function(file) {
    con <- file(file, "rb"); on.exit(close(con))
    head <- readBin(con, "integer", 3L)
    nc <- head[1]; nr <- head[2]; nnz <- head[3]
    list(ncols = nc, nrows = nr,
         colStarts = readBin(con, "integer", nc + 1L),
         rowIndices = readBin(con, "integer", nnz),
         values = readBin(con, "double", nnz),
         colLower = readBin(con, "double", nc), colUpper = readBin(con, "double", nc),
         obj = readBin(con, "double", nc),
         rowLower = readBin(con, "double", nr), rowUpper = readBin(con, "double", nr))
}

# Rows for the addRows runs: `perRow` distinct columns each, on a model of
# `ncols` columns in [0, 10] with cost 1 and no rows.
appendRows <- function(ncols = 100000L, nrows = 10000L, perRow = 10L, seed = 2L) {
    set.seed(seed)
    ncols <- as.integer(ncols); nrows <- as.integer(nrows); perRow <- as.integer(perRow)
    cols <- as.vector(vapply(seq_len(nrows), function(i) sort(sample.int(ncols, perRow)) - 1L,
                             integer(perRow)))
    list(ncols = ncols, nrows = nrows,
         starts = seq.int(0L, by = perRow, length.out = nrows + 1L),
         cols = as.integer(cols), values = runif(nrows * perRow, 0.1, 1),
         lower = rep(1, nrows), upper = rep(Inf, nrows))
}

writeRows <- function(r, file) {
    con <- file(file, "wb"); on.exit(close(con))
    writeBin(c(r$ncols, r$nrows, length(r$cols)), con)
    writeBin(r$starts, con); writeBin(r$cols, con); writeBin(r$values, con)
    writeBin(r$lower, con); writeBin(r$upper, con)
}

statusKb <- function(key) {
    s <- readLines("/proc/self/status")
    l <- grep(paste0("^", key, ":"), s, value = TRUE)
    as.numeric(sub("^[^:]*:[[:space:]]*([0-9]+).*", "\\1", l))
}

# Resets VmHWM to the current resident size (Linux 4.0 and later).
resetPeak <- function() {
    ok <- tryCatch({ cat("5", file = "/proc/self/clear_refs"); TRUE },
                   error = function(e) FALSE, warning = function(w) FALSE)
    ok
}
