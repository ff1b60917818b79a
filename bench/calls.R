# Run under callgrind by bench/run.R: a few calls of each kind, so that the
# instructions executed inside each entry point can be set against those of the
# Clp function it calls. Arguments: the smallest MPS file (or NA), repetitions.
suppressPackageStartupMessages(library(Varnok))
source("bench/common.R")
args <- commandArgs(trailingOnly = TRUE)
file <- args[1]
reps <- as.integer(args[2])
if (!is.na(file) && file != "NA") {
    for (i in seq_len(reps)) {
        h <- newModel()
        .Call("readMPS", h, file, TRUE, FALSE, PACKAGE = "Varnok")
        .Call("solveInitial", h, PACKAGE = "Varnok")
        vk("delProb", h)
        h <- newModel()
        .Call("readMPS", h, file, TRUE, FALSE, PACKAGE = "Varnok")
        .Call("dual", h, 0L, PACKAGE = "Varnok")
        vk("delProb", h)
    }
}
lp <- largeLp(ncols = 100000L, nrows = 10000L, active = 200L)
for (i in seq_len(reps)) {
    h <- newModel()
    .Call("loadProblem", h, lp$ncols, lp$nrows, lp$rowIndices, lp$colStarts, lp$values,
          lp$colLower, lp$colUpper, lp$obj, lp$rowLower, lp$rowUpper, PACKAGE = "Varnok")
    vk("delProb", h)
}
rows <- appendRows(ncols = 1000L, nrows = 200L)
h <- newModel()
nc <- rows$ncols
invisible(vk("loadProblem", h, nc, 0L, integer(0), integer(nc + 1L), numeric(0), numeric(nc),
             rep(10, nc), rep(1, nc), NULL, NULL))
one <- c(0L, rows$starts[2])
for (k in seq_len(rows$nrows)) {
    e <- rows$starts[k] + seq_len(one[2])
    .Call("addRows", h, 1L, rows$lower[k], rows$upper[k], one, rows$cols[e], rows$values[e],
          PACKAGE = "Varnok")
}
vk("delProb", h)
