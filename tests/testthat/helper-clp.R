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

# Runs fun in a fresh R process, so that an input that kills the process fails
# the test instead of the whole run. The fixtures above are there for fun to
# use, and the package is loaded unless package = FALSE.
inChild <- function(fun, ..., package = TRUE) {
  fixtures <- list(clp = clp, newModel = newModel, load23 = load23, DBL_MAX = DBL_MAX)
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
  }, args = list(fun, fixtures, list(...), package), libpath = .libPaths(), stdout = NULL, stderr = NULL)
}

