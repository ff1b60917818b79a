# Shared fixtures for the tests.

clp <- function(name, ...) .Call(name, ..., PACKAGE = "Varnok")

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

# Runs code in a fresh R process (which must load the package itself), so that
# an input that kills the process fails the test instead of the whole run.
inChild <- function(fun, ...) {
  callr::r(fun, args = list(...), libpath = .libPaths(), stdout = NULL, stderr = NULL)
}

DBL_MAX <- .Machine$double.xmax
