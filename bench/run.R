# Varnok against Clp called directly: `make bench` runs this from the project
# root with the package installed and bench/native built. It prints the tables
# and writes them to bench/RESULTS.md.
#
# Every comparison runs both sides in one run, alternating Varnok and the native
# program rep by rep (which goes first swaps each rep), and reports medians and
# their ratios, since the machine is shared and single times are noise.
#
# Environment:
#   BENCH_MPS_DIR  folder of MPS files (default: VARNOK_NETLIB, else
#                  ../shared/data/netlib when it exists)
#   BENCH_NATIVE   the native program (default bench/native)
#   BENCH_OUT      the results file (default bench/RESULTS.md)
#   BENCH_QUICK=1  few repetitions and only the small MPS files: a smoke run

suppressPackageStartupMessages(library(Varnok))
source("bench/common.R")

env <- function(name, default) {
    v <- Sys.getenv(name)
    if (nzchar(v)) v else default
}
quick <- env("BENCH_QUICK", "0") == "1"
native <- normalizePath(env("BENCH_NATIVE", "bench/native"), mustWork = TRUE)
outFile <- env("BENCH_OUT", "bench/RESULTS.md")
mpsDir <- env("BENCH_MPS_DIR", env("VARNOK_NETLIB", "../shared/data/netlib"))
if (!dir.exists(mpsDir)) mpsDir <- NA

# The double inside Sys.time(), without building a POSIXct each time.
clock <- function() .Internal(Sys.time())
say <- function(...) { cat(..., "\n", sep = ""); flush(stdout()) }
work <- tempfile("varnok-bench-"); dir.create(work)
started <- clock()
loadStart <- readLines("/proc/loadavg")

# The native program as a server on pipes, so that it stays warm like the R
# session and each rep costs one line each way.
server <- processx::process$new(native, "server", stdin = "|", stdout = "|", stderr = "")
ask <- function(cmd) {
    server$write_input(paste0(cmd, "\n"))
    repeat {
        line <- server$read_output_lines(n = 1)
        if (length(line)) break
        if (!server$is_alive()) stop("the native program stopped on: ", cmd)
        server$poll_io(10000)
    }
    if (startsWith(line, "error")) stop("native: ", line)
    if (line == "ok") return(invisible(NULL))
    as.numeric(strsplit(line, " ", fixed = TRUE)[[1]])
}

# Alternates the two sides `reps` times after one untimed run of each; each side
# returns a numeric vector whose first element is its time.
alternate <- function(reps, varnok, native) {
    varnok(); native()
    v <- n <- vector("list", reps)
    for (i in seq_len(reps)) {
        if (i %% 2 == 1) { v[[i]] <- varnok(); n[[i]] <- native() }
        else { n[[i]] <- native(); v[[i]] <- varnok() }
    }
    list(v = vapply(v, `[`, 0, 1), n = vapply(n, `[`, 0, 1), vLast = v[[reps]], nLast = n[[reps]])
}
# The same with three sides, in an order that rotates each rep.
rotate <- function(reps, sides) {
    for (f in sides) f()
    times <- matrix(NA_real_, reps, length(sides), dimnames = list(NULL, names(sides)))
    last <- list()
    for (i in seq_len(reps)) {
        for (k in names(sides)[(seq_along(sides) + i) %% length(sides) + 1]) {
            r <- sides[[k]]()
            times[i, k] <- r[1]
            last[[k]] <- r
        }
    }
    list(times = times, last = last)
}
repsFor <- function(seconds, budget, lo, hi) {
    if (quick) return(3L)
    as.integer(max(lo, min(hi, floor(budget / max(seconds, 1e-6)))))
}

fmt <- function(x, digits = 3) formatC(x, digits = digits, format = "fg", flag = "#")
ms <- function(s) formatC(1000 * s, digits = 1, format = "f")
ratio <- function(x) formatC(x, digits = 3, format = "f")
# A markdown table; columns that read as numbers are right-aligned.
mdTable <- function(df) {
    cols <- lapply(df, function(x) trimws(as.character(x)))
    numeric <- vapply(cols, function(x) all(grepl("^[-+]?[0-9.]+(e[-+]?[0-9]+)?%?$|^NA$", x)), TRUE)
    head <- paste0("| ", paste(names(df), collapse = " | "), " |")
    rule <- paste0("|", paste(ifelse(numeric, "---:", ":---"), collapse = "|"), "|")
    body <- paste0("| ", do.call(paste, c(cols, sep = " | ")), " |")
    c(head, rule, body)
}
out <- character()
emit <- function(...) {
    lines <- c(...)
    out <<- c(out, lines)
    cat(lines, sep = "\n"); cat("\n"); flush(stdout())
}
goals <- list()
goal <- function(what, measured, target, met) {
    goals[[length(goals) + 1]] <<- data.frame(goal = what, measured = measured, target = target,
                                              met = if (isTRUE(met)) "yes" else "NO")
}

# 1. Netlib: read plus solve -------------------------------------------------
solveRows <- NULL
if (!is.na(mpsDir)) {
    say("## 1. Solving the MPS files in ", mpsDir)
    files <- sort(list.files(mpsDir, pattern = "\\.mps$", full.names = TRUE))
    varnokMps <- function(file, how) {
        h <- newModel()
        t0 <- clock()
        .Call("readMPS", h, file, TRUE, FALSE, PACKAGE = "Varnok")
        status <- if (how == "dual") .Call("dual", h, 0L, PACKAGE = "Varnok")
                  else .Call("solveInitial", h, PACKAGE = "Varnok")
        t <- clock() - t0
        obj <- vk("getObjVal", h)
        vk("delProb", h)
        c(t, status, obj)
    }
    # The same calls from C inside this process, where bench/inproc.so is built.
    inR <- if (file.exists("bench/inproc.so")) {
        dll <- dyn.load(normalizePath("bench/inproc.so"))
        getNativeSymbolInfo("benchReadAndSolve", dll)
    }
    for (f in files) {
        name <- sub("\\.mps$", "", basename(f))
        for (how in c("initial", "dual")) {
            first <- ask(paste("mps", f, how))[1]
            if (quick && first > 0.3) next
            sides <- list(varnok = function() varnokMps(f, how),
                          native = function() ask(paste("mps", f, how)))
            if (!is.null(inR)) sides$inR <- function() .Call(inR, f, how == "dual")
            reps <- repsFor(length(sides) * first, 12, 7L, 25L)
            r <- rotate(reps, sides)
            tm <- r$times; med <- apply(tm, 2, median)
            agree <- function(a, b) a[2] == b[2] && isTRUE(all.equal(a[3], b[3], tolerance = 1e-12))
            row <- data.frame(problem = name, solve = how, reps = reps,
                              native = med[["native"]], varnok = med[["varnok"]],
                              inR = if (is.null(inR)) NA else med[["inR"]],
                              ratio = med[["varnok"]] / med[["native"]],
                              q1 = quantile(tm[, "varnok"] / tm[, "native"], 0.25),
                              q3 = quantile(tm[, "varnok"] / tm[, "native"], 0.75),
                              own = if (is.null(inR)) NA else med[["varnok"]] / med[["inR"]],
                              status = r$last$varnok[2],
                              same = agree(r$last$varnok, r$last$native),
                              objective = r$last$varnok[3])
            solveRows <- rbind(solveRows, row)
            say(sprintf("  %-9s %-7s reps %2d  native %9.2f ms  in R %9.2f ms  Varnok %9.2f ms  ratio %.3f",
                        name, how, reps, 1000 * row$native, 1000 * row$inR, 1000 * row$varnok,
                        row$ratio))
        }
    }
}

# 2. Building: loadProblem of a large LP, and addRows in batches ---------------
say("## 2. Building")
lp <- largeLp()
lpFile <- file.path(work, "lp.bin"); writeLp(lp, lpFile)
ask(paste("arrays", lpFile))
varnokLoad <- function() {
    h <- newModel()
    t0 <- clock()
    .Call("loadProblem", h, lp$ncols, lp$nrows, lp$rowIndices, lp$colStarts, lp$values,
          lp$colLower, lp$colUpper, lp$obj, lp$rowLower, lp$rowUpper, PACKAGE = "Varnok")
    t <- clock() - t0
    vk("delProb", h)
    t
}
load <- alternate(if (quick) 3L else 11L, varnokLoad, function() ask("load"))
# The checks alone: the last row index out of range, so that every check runs
# over all of its input and the error comes before Clp is called.
badIndices <- lp$rowIndices
badIndices[length(badIndices)] <- lp$nrows
checksOnly <- function() {
    h <- newModel()
    t0 <- clock()
    failed <- tryCatch({
        .Call("loadProblem", h, lp$ncols, lp$nrows, badIndices, lp$colStarts, lp$values,
              lp$colLower, lp$colUpper, lp$obj, lp$rowLower, lp$rowUpper, PACKAGE = "Varnok")
        FALSE
    }, error = function(e) TRUE)
    t <- clock() - t0
    stopifnot(failed, vk("getNumCols", h) == 0L)
    vk("delProb", h)
    t
}
checks <- alternate(if (quick) 3L else 11L, checksOnly, function() ask("load"))
say(sprintf("  loadProblem  native %.1f ms  Varnok %.1f ms  ratio %.3f; checks alone %.2f ms",
            1000 * median(load$n), 1000 * median(load$v), median(load$v) / median(load$n),
            1000 * median(checks$v)))

rows <- appendRows(ncols = 10000L)
rowsFile <- file.path(work, "rows.bin"); writeRows(rows, rowsFile)
ask(paste("rows", rowsFile))
batchArgs <- function(b) {
    lapply(seq_len(rows$nrows %/% b) - 1L, function(k) {
        i <- k * b + seq_len(b)
        e <- (rows$starts[k * b + 1L] + 1L):rows$starts[(k + 1L) * b + 1L]
        list(rows$lower[i], rows$upper[i], rows$starts[k * b + 1L + 0:b] - rows$starts[k * b + 1L],
             rows$cols[e], rows$values[e])
    })
}
varnokAddRows <- function(b, args) {
    h <- newModel()
    nc <- rows$ncols
    vk("loadProblem", h, nc, 0L, integer(0), integer(nc + 1L), numeric(0), numeric(nc),
       rep(10, nc), rep(1, nc), NULL, NULL)
    bl <- as.integer(b)
    t0 <- clock()
    for (a in args) .Call("addRows", h, bl, a[[1]], a[[2]], a[[3]], a[[4]], a[[5]], PACKAGE = "Varnok")
    t <- clock() - t0
    stopifnot(vk("getNumRows", h) == rows$nrows)
    vk("delProb", h)
    t
}
addRowsRows <- NULL
for (b in c(1L, 100L, 10000L)) {
    args <- batchArgs(b)
    first <- ask(paste("addrows", b))[1]
    reps <- repsFor(2 * first, 8, 5L, 15L)
    r <- alternate(reps, function() varnokAddRows(b, args), function() ask(paste("addrows", b)))
    addRowsRows <- rbind(addRowsRows, data.frame(
        what = sprintf("addRows, %d calls of %d rows", rows$nrows %/% b, b), reps = reps,
        native = median(r$n), varnok = median(r$v), ratio = median(r$v) / median(r$n)))
    say(sprintf("  addRows batch %5d  native %.2f ms  Varnok %.2f ms", b, 1000 * median(r$n),
                1000 * median(r$v)))
}
rm(args)

# 3. Per-call cost -----------------------------------------------------------
# By name, as users call; and through the routine's registered symbol, which
# skips R's lookup of the name, to tell the entry point's own cost from R's.
say("## 3. Per-call cost")
small <- newModel()
invisible(vk("loadProblem", small, 3L, 2L, c(0L, 1L, 0L, 1L, 0L, 1L), c(0L, 2L, 4L, 6L),
             c(1, 2, 3, 4, 5, 6), NULL, NULL, c(1, 1, 1), c(1, 1), c(4, 4)))
loopName <- compiler::cmpfun(function(name, arg, n) {
    for (i in seq_len(n)) .Call(name, arg, PACKAGE = "Varnok")
    NULL
})
loopSym <- compiler::cmpfun(function(sym, arg, n) {
    for (i in seq_len(n)) .Call(sym, arg)
    NULL
})
calls <- list(floor = list("isNULLptr", NULL), scalar = list("getNumRows", small),
              array = list("getColLower", small))
syms <- lapply(calls, function(k) getNativeSymbolInfo(k[[1]], "Varnok"))
tableRow <- vapply(calls, function(k) {
    reg <- getDLLRegisteredRoutines("Varnok")$.Call
    match(k[[1]], names(reg))
}, 0L)
nCalls <- if (quick) 50000L else 200000L
perName <- perSym <- matrix(NA_real_, if (quick) 3L else 21L, 3,
                            dimnames = list(NULL, names(calls)))
for (k in names(calls)) {
    loopName(calls[[k]][[1]], calls[[k]][[2]], 1000L); loopSym(syms[[k]], calls[[k]][[2]], 1000L)
}
for (i in seq_len(nrow(perName))) {
    # Rotate the order so that none always follows the same one.
    for (k in names(calls)[(seq_along(calls) + i) %% 3 + 1]) {
        t0 <- clock(); loopName(calls[[k]][[1]], calls[[k]][[2]], nCalls)
        perName[i, k] <- (clock() - t0) / nCalls
        t0 <- clock(); loopSym(syms[[k]], calls[[k]][[2]], nCalls)
        perSym[i, k] <- (clock() - t0) / nCalls
    }
}
callNs <- 1e9 * apply(perName, 2, median)
symNs <- 1e9 * apply(perSym, 2, median)
say(sprintf("  %s", paste(sprintf("%s %.0f ns (symbol %.0f ns)", colnames(perName), callNs, symNs),
                          collapse = ", ")))

# 4. Copy throughput on the large model --------------------------------------
say("## 4. Copy throughput")
big <- newModel(); loadLp(big, lp); vk("dual", big, 0L)
getters <- c("getColLower", "getColUpper", "getObjCoefs", "getRowLower", "getRowUpper",
             "getVecStart", "getVecLen", "getInd", "getNnz", "getColPrim", "getColDual",
             "getRowPrim", "getRowDual")
copyOf <- compiler::cmpfun(function(x) { x[1L] <- x[1L]; x })
copyRows <- NULL
for (g in getters) {
    x <- vk(g, big)
    n <- length(x)
    r <- alternate(if (quick) 3L else 9L,
                   function() { gc(FALSE); t0 <- clock(); y <- .Call(g, big, PACKAGE = "Varnok"); clock() - t0 },
                   function() { gc(FALSE); t0 <- clock(); y <- copyOf(x); clock() - t0 })
    copyRows <- rbind(copyRows, data.frame(getter = g, type = typeof(x), length = n,
                                           varnok = 1e9 * median(r$v) / n,
                                           rcopy = 1e9 * median(r$n) / n,
                                           ratio = median(r$v) / median(r$n)))
    say(sprintf("  %-12s %8d  %.2f ns/elt  R copy %.2f ns/elt", g, n, 1e9 * median(r$v) / n,
                1e9 * median(r$n) / n))
}
rm(x)
vk("delProb", big)

# 5. Peak memory -------------------------------------------------------------
say("## 5. Memory")
rscript <- file.path(R.home("bin"), "Rscript")
memRuns <- if (quick) 1L else 3L
mv <- mn <- NULL
for (i in seq_len(memRuns)) {
    v <- scan(text = system2(rscript, c("bench/mem.R", lpFile), stdout = TRUE), quiet = TRUE)
    n <- scan(text = system2(native, c("mem", lpFile), stdout = TRUE), quiet = TRUE)
    mv <- rbind(mv, v); mn <- rbind(mn, n)
}
# mem.R: R's base, before (vectors read), peak (kB), status, objective, vector bytes
# native: before (arrays read), peak (kB), status, objective
memOk <- all(is.finite(mv[, 3])) && all(is.finite(mn[, 2]))
if (memOk) {
    vecMb <- mv[1, 6] / 2^20
    clpN <- median(mn[, 2] - mn[, 1]) / 1024
    clpV <- median(mv[, 3] - mv[, 2]) / 1024
    vecRss <- median(mv[, 2] - mv[, 1]) / 1024
    totalV <- median(mv[, 3] - mv[, 1]) / 1024
    say(sprintf("  vectors %.1f MB; native load+solve %.1f MB; Varnok load+solve %.1f MB", vecMb,
                clpN, clpV))
}

# 6. Peers -------------------------------------------------------------------
peerRows <- NULL
haveGlpk <- requireNamespace("Rglpk", quietly = TRUE)
if (!is.na(mpsDir) && haveGlpk && !is.null(solveRows)) {
    say("## 6. Peers")
    optimal <- file.path(mpsDir, "optimal.csv")
    ref <- if (file.exists(optimal)) read.csv(optimal) else NULL
    for (name in unique(solveRows$problem)) {
        f <- file.path(mpsDir, paste0(name, ".mps"))
        # GLPK reports c'x; Clp adds the file's objective constant, which its
        # objective value shows right after the read.
        h <- newModel(); vk("readMPS", h, f, TRUE, FALSE); constant <- vk("getObjVal", h)
        vk("delProb", h)
        t0 <- clock()
        d <- tryCatch(Rglpk::Rglpk_read_file(f, type = "MPS_fixed"),
                      error = function(e) Rglpk::Rglpk_read_file(f, type = "MPS_free"))
        s <- Rglpk::Rglpk_solve_LP(d$objective, d$constraints[[1]], d$constraints[[2]],
                                   d$constraints[[3]], bounds = d$bounds, types = d$types,
                                   max = d$maximum, control = list(tm_limit = 120000))
        tg <- clock() - t0
        dualRow <- solveRows[solveRows$problem == name & solveRows$solve == "dual", ]
        if (!nrow(dualRow)) dualRow <- solveRows[solveRows$problem == name, ][1, ]
        check <- if (!is.null(ref) && name %in% ref$name) ref[ref$name == name, ] else NULL
        relErr <- function(obj) if (is.null(check)) NA else
            abs(obj - check$check_objective) / max(1, abs(check$check_objective))
        peerRows <- rbind(peerRows, data.frame(
            problem = name, published = if (is.null(check)) NA else check$check_objective,
            varnok = dualRow$objective, varnokErr = relErr(dualRow$objective),
            varnokMs = 1000 * dualRow$varnok,
            glpk = s$optimum + constant, glpkErr = relErr(s$optimum + constant),
            glpkStatus = s$status, glpkMs = 1000 * tg,
            tol = if (is.null(check)) NA else check$rel_tol))
        say(sprintf("  %-9s GLPK %.10g (%.0f ms)  Varnok %.10g", name, s$optimum + constant,
                    1000 * tg, dualRow$objective))
    }
}
server$write_input("quit\n"); server$wait(5000)

# 7. Instructions (callgrind) -----------------------------------------------
# Times on a shared machine scatter by more than the binding can cost, so
# callgrind counts, in one R process, the instructions inside each entry point
# and inside the Clp function it calls: the difference is the binding's own
# work, free of noise. The smallest MPS file gives the largest share.
instrRows <- NULL
valgrind <- Sys.which("valgrind"); annotate <- Sys.which("callgrind_annotate")
if (nzchar(valgrind) && nzchar(annotate)) {
    say("## 7. Instructions (callgrind)")
    smallest <- if (is.na(mpsDir)) NA else {
        fs <- list.files(mpsDir, pattern = "\\.mps$", full.names = TRUE)
        fs[which.min(file.size(fs))]
    }
    cgReps <- 10L
    cgOut <- file.path(work, "callgrind.out")
    # Symbols bound at load, so that no first call pays for their lookup.
    system2(file.path(R.home("bin"), "R"), env = "LD_BIND_NOW=1",
            c("-d", shQuote(paste("valgrind --tool=callgrind --callgrind-out-file=", cgOut, sep = "")),
              "--no-echo", "--no-restore", "-f", "bench/calls.R", "--args",
              if (is.na(smallest)) "NA" else smallest, cgReps),
            stdout = FALSE, stderr = FALSE)
    ann <- if (file.exists(cgOut)) system2(annotate, c("--inclusive=yes", "--threshold=100", cgOut),
                                           stdout = TRUE) else character()
    inclusive <- function(fn) {
        l <- grep(paste0("[:]", fn, " \\["), ann, value = TRUE)
        if (!length(l)) return(NA)
        as.numeric(gsub(",", "", sub("^[[:space:]]*([0-9,]+).*", "\\1", l[1])))
    }
    pairs <- list(c("readMPS", "Clp_readMps", 2 * cgReps), c("solveInitial", "Clp_initialSolve", cgReps),
                  c("dual", "Clp_dual", cgReps), c("loadProblem", "Clp_loadProblem", cgReps),
                  c("addRows", "Clp_addRows", 200))
    for (p in pairs) {
        e <- inclusive(p[1]); k <- inclusive(p[2]); n <- as.numeric(p[3])
        if (is.na(e) || is.na(k)) next
        instrRows <- rbind(instrRows, data.frame(entry = p[1], clp = p[2], calls = n,
                                                 clpPerCall = k / n, ownPerCall = (e - k) / n))
    }
    if (!is.null(instrRows))
        say(sprintf("  %-12s Clp %.0f, binding %.0f instructions a call", instrRows$entry,
                    instrRows$clpPerCall, instrRows$ownPerCall))
}

# The report -----------------------------------------------------------------
cpu <- sub(".*:[[:space:]]*", "", grep("^model name", readLines("/proc/cpuinfo"), value = TRUE)[1])
emit("# Varnok benchmark results", "",
     sprintf("Made by `make bench` on %s: %d cores (%s), %s, Clp %s. Load average at the start %s, at the end %s (the machine is shared: every time is a median over runs that alternate between the sides compared, and the ratios are ratios of medians).%s",
             format(Sys.time(), "%Y-%m-%d %H:%M"), parallel::detectCores(), cpu,
             R.version.string, vk("version"), paste(strsplit(loadStart, " ")[[1]][1:3], collapse = " "),
             paste(strsplit(readLines("/proc/loadavg"), " ")[[1]][1:3], collapse = " "),
             if (quick) " QUICK RUN: few repetitions, small files only." else ""),
     "", if (nzchar(Sys.getenv("BENCH_PINNED")))
         sprintf("All sides ran pinned to CPU %s, one at a time.", Sys.getenv("BENCH_PINNED"))
     else "The sides ran unpinned.", "")

if (!is.null(solveRows)) {
    big50 <- solveRows$native >= 0.05
    gm <- exp(mean(log(solveRows$ratio)))
    worst <- if (any(big50)) max(solveRows$ratio[big50]) else NA
    goal("1. read + solve, worst ratio where native >= 50 ms", ratio(worst), "<= 1.020",
         !is.na(worst) && worst <= 1.02)
    worstOwn <- if (any(big50) && !all(is.na(solveRows$own))) max(solveRows$own[big50]) else NA
    if (!is.na(worstOwn))
        goal("1. read + solve, worst Varnok / same calls in R's process, where native >= 50 ms",
             ratio(worstOwn), "<= 1.020", worstOwn <= 1.02)
    emit("## 1. Read plus solve (readMPS, then solveInitial or dual from the slack basis)", "",
         sprintf("Files from %s. Native: bench/native making the same Clp calls at log level 0; in R: the same code called from C inside this R process (bench/inproc.so), which has everything of Varnok's run but the binding. The three run in turn, in an order that rotates each rep. `ratio` is Varnok over native; the quartiles of the ratios of each Varnok run to the native run of the same rep show how far the machine's noise alone spreads it; `Varnok / in R` is the binding's share alone. `same` says whether status and objective agree to 1e-12. Geometric mean of all ratios: **%.3f**; worst ratio among the solves of 50 ms or more native: **%s**.",
                 mpsDir, gm, ratio(worst)), "",
         mdTable(data.frame(problem = solveRows$problem, solve = solveRows$solve,
                            reps = solveRows$reps, `native ms` = ms(solveRows$native),
                            `in R ms` = ms(solveRows$inR),
                            `Varnok ms` = ms(solveRows$varnok), ratio = ratio(solveRows$ratio),
                            `pair ratios, quartiles` = paste(formatC(solveRows$q1, digits = 2, format = "f"),
                                                             formatC(solveRows$q3, digits = 2, format = "f"),
                                                             sep = " to "),
                            `Varnok / in R` = ratio(solveRows$own),
                            same = ifelse(solveRows$same, "yes", "NO"), check.names = FALSE)), "")
}

loadRatio <- median(load$v) / median(load$n)
checkShare <- median(checks$v) / median(checks$n)
goal("2. loadProblem's checks alone, over Clp's load", sprintf("%+.1f%%", 100 * checkShare),
     "<= +20%", checkShare <= 0.2)
goal("2. loadProblem through Varnok, over native", sprintf("%+.1f%%", 100 * (loadRatio - 1)),
     "<= +20%", loadRatio <= 1.2)
emit("## 2. Building", "",
     sprintf("loadProblem of a random LP with %d columns, %d rows and %d nonzeros (seed 1), %d reps; addRows of %d rows with %d nonzeros each onto a model of %d columns.",
             lp$ncols, lp$nrows, length(lp$rowIndices), length(load$v), rows$nrows,
             rows$starts[2], rows$ncols), "",
     mdTable(data.frame(what = c("loadProblem", "loadProblem's checks alone (see below)", addRowsRows$what),
                        reps = c(length(load$v), length(checks$v), addRowsRows$reps),
                        `native ms` = ms(c(median(load$n), median(checks$n), addRowsRows$native)),
                        `Varnok ms` = ms(c(median(load$v), median(checks$v), addRowsRows$varnok)),
                        ratio = ratio(c(loadRatio, checkShare, addRowsRows$ratio)), check.names = FALSE)),
     "", "The checks alone: loadProblem with its last row index out of range, so that every check reads all of its input and the R error comes before Clp is called; its ratio is to the native program's whole load.", "")

floorNs <- callNs[["floor"]]
goal("3. per call, getNumRows / isNULLptr(NULL)", ratio(callNs[["scalar"]] / floorNs), "<= 1.200",
     callNs[["scalar"]] / floorNs <= 1.2)
goal("3. per call, getColLower (3 entries) / isNULLptr(NULL)", ratio(callNs[["array"]] / floorNs),
     "<= 1.200", callNs[["array"]] / floorNs <= 1.2)
emit("## 3. Per-call cost", "",
     sprintf("`.Call(name, arg, PACKAGE = \"Varnok\")` in one compiled loop of %d calls, %d runs, the three entry points in rotating order; then the same loop calling the routine's registered symbol (`getNativeSymbolInfo`), which skips R's search of the registration table for the name. `row` is the entry point's row in that table.",
             nCalls, nrow(perName)), "",
     mdTable(data.frame(call = c("isNULLptr(NULL) (floor)", "getNumRows (2x3 model)",
                                 "getColLower (3 entries)"),
                        row = tableRow,
                        `ns by name` = formatC(callNs, digits = 0, format = "f"),
                        `x floor` = ratio(callNs / floorNs),
                        `ns by symbol` = formatC(symNs, digits = 0, format = "f"),
                        `x floor by symbol` = ratio(symNs / symNs[["floor"]]),
                        check.names = FALSE)), "")

worstCopy <- max(copyRows$ratio)
goal("4. array getters / R's copy, worst", ratio(worstCopy), "<= 1.500", worstCopy <= 1.5)
emit("## 4. Copy throughput on the large model", "",
     "Each getter against R duplicating a vector of the same type and length (`x[1] <- x[1]` on a shared vector), alternating, after a gc() each.", "",
     mdTable(data.frame(getter = copyRows$getter, type = copyRows$type, length = copyRows$length,
                        `Varnok ns/elt` = formatC(copyRows$varnok, digits = 2, format = "f"),
                        `R copy ns/elt` = formatC(copyRows$rcopy, digits = 2, format = "f"),
                        ratio = ratio(copyRows$ratio), check.names = FALSE)), "")

if (memOk) {
    extra <- clpV - clpN
    goal("5. peak memory of load + solve over native", sprintf("%+.1f MB", extra),
         "<= +2 MB (beyond the R vectors)", extra <= 2)
    emit("## 5. Peak resident memory, load + dual of the large model", "",
         sprintf("Fresh processes, %d runs each, medians. The peak (VmHWM, reset through /proc/self/clear_refs once the arrays are in memory) less the resident size just before the load.",
                 memRuns), "",
         mdTable(data.frame(what = c("the R vectors (object.size)", "their resident size in R",
                                     "native: Clp's load + solve", "Varnok: Clp's load + solve",
                                     "Varnok: all above R's base"),
                            MB = formatC(c(vecMb, vecRss, clpN, clpV, totalV), digits = 1, format = "f"))), "")
} else {
    emit("## 5. Peak resident memory", "", "Not measured: /proc/self/clear_refs is not writable here.", "")
}

if (!is.null(peerRows)) {
    emit("## 6. Peers, for context", "",
         "Rglpk (GLPK, read + solve once, default simplex) and Varnok (dual, from section 1) on the same files; objectives against the published optima (`optimal.csv`'s check value, relative error |obj - ref| / max(1, |ref|)).", "",
         mdTable(data.frame(problem = peerRows$problem, published = fmt(peerRows$published, 11),
                            `Varnok rel. err` = formatC(peerRows$varnokErr, digits = 1, format = "e"),
                            `GLPK rel. err` = formatC(peerRows$glpkErr, digits = 1, format = "e"),
                            `Varnok ms` = ms(peerRows$varnokMs / 1000),
                            `GLPK ms` = ms(peerRows$glpkMs / 1000), check.names = FALSE)), "")
} else {
    emit("## 6. Peers", "", if (!haveGlpk) "Rglpk is not installed (Debian: r-cran-rglpk); skipped." else
         "No MPS files; skipped.", "")
}

if (!is.null(instrRows)) {
    mpsInstr <- instrRows[instrRows$entry %in% c("readMPS", "solveInitial", "dual"), ]
    if (nrow(mpsInstr)) {
        ownSeq <- sum(mpsInstr$ownPerCall[mpsInstr$entry == "readMPS"]) +
            max(mpsInstr$ownPerCall[mpsInstr$entry != "readMPS"])
        clpSeq <- mpsInstr$clpPerCall[mpsInstr$entry == "readMPS"] +
            min(mpsInstr$clpPerCall[mpsInstr$entry != "readMPS"])
        goal(sprintf("1. binding's instructions in read + solve of %s (callgrind)", basename(smallest)),
             sprintf("%.0f of %.3g (%.3f%%)", ownSeq, clpSeq, 100 * ownSeq / clpSeq), "<= 2%",
             ownSeq / clpSeq <= 0.02)
    }
    emit("## 7. Instructions the binding adds (callgrind)", "",
         sprintf("One R process under callgrind: read plus each solve of %s %d times, loadProblem of a 100000-column LP with 500000 nonzeros %d times, and 200 single-row addRows. `binding` is the entry point's instructions less those of the Clp function it calls (the guard, the checks, the conversions); R's own `.Call` dispatch is in section 3.",
                 if (is.na(smallest)) "no file" else basename(smallest), cgReps, cgReps), "",
         mdTable(data.frame(`entry point` = instrRows$entry, `Clp function` = instrRows$clp,
                            calls = instrRows$calls,
                            `Clp instr. per call` = formatC(instrRows$clpPerCall, format = "d", big.mark = ""),
                            `binding instr. per call` = formatC(instrRows$ownPerCall, format = "d", big.mark = ""),
                            share = sprintf("%.4f%%", 100 * instrRows$ownPerCall / instrRows$clpPerCall),
                            check.names = FALSE)), "")
} else {
    emit("## 7. Instructions the binding adds", "", "Not counted: valgrind is not installed.", "")
}

goalTable <- do.call(rbind, goals)
goalTable <- goalTable[order(as.integer(sub("\\..*", "", goalTable$goal))), ]
emit("## Goals", "", mdTable(goalTable), "")
notes <- "bench/NOTES.md"
if (file.exists(notes)) emit(readLines(notes), "")
emit(sprintf("Whole run: %.0f s.", clock() - started))
if (!quick || nzchar(Sys.getenv("BENCH_OUT"))) writeLines(out, outFile)
say("wrote ", if (!quick || nzchar(Sys.getenv("BENCH_OUT"))) outFile else "nothing (quick run)")
