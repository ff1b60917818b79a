# Peak resident memory of loading and solving the LP of an arrays file through
# Varnok, in a fresh R process; the counterpart of `native mem FILE`.
# Prints: R's base, before, peak (kB), status, objective, bytes of the vectors.
suppressPackageStartupMessages(library(Varnok))
source("bench/common.R")
file <- commandArgs(trailingOnly = TRUE)[1]
invisible(gc())
base <- statusKb("VmRSS")
lp <- readLp(file)
h <- newModel()
invisible(gc())
before <- statusKb("VmRSS")
if (!resetPeak()) {
    cat("NA NA NA NA NA NA\n")
    quit(save = "no")
}
invisible(loadLp(h, lp))
status <- vk("dual", h, 0L)
peak <- statusKb("VmHWM")
cat(base, before, peak, status, sprintf("%.17g", vk("getObjVal", h)), vectorBytes(lp), "\n")
