# Shared fixtures for the tests.

clp <- function(name, ...) .Call(name, ..., PACKAGE = "Varnok")

DBL_MAX <- .Machine$double.xmax

# A new model's handle, silent unless a test asks for Clp's messages.
newModel <- function(logLevel = 0L) {
  h <- attr(clp("initProb", "test"), "clp_ptr")
  clp("setLogLevel", h, logLevel)
  h
}

# The 2-row, 3-column model used across the families:
#   min -x1 - x2 - x3   s.t.  x1 + 3 x2 <= 4,  2 x1 + 4 x3 <= 6,  0 <= x <= 10
load23 <- function(h = newModel()) {
  clp("loadProblem", h, 3L, 2L, c(0L, 1L, 0L, 1L), c(0L, 2L, 3L, 4L), c(1, 2, 3, 4),
      c(0, 0, 0), c(10, 10, 10), c(-1, -1, -1), c(-Inf, -Inf), c(4, 6))
  h
}

# A small LP loaded into a new, silent model, in the direction dir; row
# indices and column starts are 0-based.
lp <- function(ncol, nrow, rows, starts, values, colLower, colUpper, obj, rowLower, rowUpper,
               dir = 1) {
  h <- newModel()
  clp("loadProblem", h, ncol, nrow, as.integer(rows), as.integer(starts), as.double(values),
      colLower, colUpper, obj, rowLower, rowUpper)
  clp("setObjDir", h, dir)
  h
}

# The bytes of a saved model (load23() unless given), for tests that restore
# damaged copies of them.
savedBytes <- function(h = load23()) {
  f <- tempfile()
  on.exit(unlink(f))
  stopifnot(clp("saveModel", h, f) == 0L)
  readBin(f, "raw", file.size(f))
}

# Writes bytes to a file of their own and restores it into `into`, a new model
# at logLevel unless given. Gives the model, restoreModel's result and the file.
restoreBytes <- function(bytes, logLevel = 0L, into = newModel(logLevel)) {
  h <- into
  f <- tempfile()
  writeBin(bytes, f)
  list(h = h, ret = clp("restoreModel", h, f), file = f)
}

# The bytes of a saved load23() with the row upper bound array emptied. Clp
# saves an array as its length and its entries; a length of 0 reads back as no
# array, and the restore still succeeds.
withoutRowUpper <- function(bytes) {
  rowUpper <- c(writeBin(2L, raw()), writeBin(c(4, 6), raw()))
  at <- Position(function(i) identical(bytes[i + seq_along(rowUpper) - 1], rowUpper),
                 seq_along(bytes))
  stopifnot(!is.na(at))
  c(bytes[seq_len(at - 1)], writeBin(0L, raw()), bytes[-seq_len(at + length(rowUpper) - 1)])
}

# Runs fun in a fresh R process, so that an input that kills the process fails
# the test instead of the whole run. The fixtures above are there for fun to
# use, and the package is loaded unless package = FALSE. The child's standard
# output, where Clp prints, is dropped unless stdout names a file.
inChild <- function(fun, ..., package = TRUE, stdout = NULL) {
  fixtures <- list(clp = clp, newModel = newModel, load23 = load23, DBL_MAX = DBL_MAX, lp = lp,
                   savedBytes = savedBytes, restoreBytes = restoreBytes,
                   withoutRowUpper = withoutRowUpper)
  # A closure travels with its environment, which here reaches the package's
  # namespace; unserialized in the child, that would load the package.
  for (f in names(fixtures)) if (is.function(fixtures[[f]])) environment(fixtures[[f]]) <- globalenv()
  environment(fun) <- globalenv()
  callr::r(function(fun, fixtures, args, package) {
    if (package) library(Varnok)
    env <- list2env(fixtures, envir = new.env(parent = globalenv()))
    for (f in names(fixtures)) if (is.function(env[[f]])) environment(env[[f]]) <- env
    environment(fun) <- env
    do.call(fun, args)
  }, args = list(fun, fixtures, list(...), package), libpath = .libPaths(), stdout = stdout,
  stderr = NULL)
}
