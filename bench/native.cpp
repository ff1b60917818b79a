// The native side of the benchmark: the same Clp C-interface calls that the
// R entry points make, timed in-process, with no R in between.
//
//   native server        reads one command a line on stdin, answers one line
//   native mem FILE      peak resident memory of loading and solving FILE's LP
//
// Built with -DBENCH_IN_R as a shared object instead, it offers the read and
// solve to R's .Call (see benchReadAndSolve).
//
// Server commands (times are seconds of CLOCK_MONOTONIC around the Clp calls):
//   mps FILE initial|dual  new model, log level 0; time readMps + the solve
//                          -> "time status objective"
//   arrays FILE            keep the LP of an arrays file (see readArrays) -> "ok"
//   load                   time Clp_loadProblem of the kept LP on a new model
//   rows FILE              keep the rows of a rows file -> "ok"
//   addrows BATCH          time adding the kept rows BATCH at a time to their
//                          model of columns only -> "time rows"
//   quit
#include <Clp_C_Interface.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

static double now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + 1e-9 * t.tv_nsec;
}

static Clp_Simplex *quietModel() {
    Clp_Simplex *m = Clp_newModel();
    Clp_setLogLevel(m, 0);
    return m;
}

struct MpsRun {
    double time;
    int status;
    double objective;
};

// New model at log level 0; the time of readMps plus the solve.
static MpsRun readAndSolve(const char *file, bool dual) {
    Clp_Simplex *m = quietModel();
    double t0 = now();
    int read = Clp_readMps(m, file, 1, 0);
    int status = read == 0 ? (dual ? Clp_dual(m, 0) : Clp_initialSolve(m)) : -9;
    MpsRun r{now() - t0, status, Clp_objectiveValue(m)};
    Clp_deleteModel(m);
    return r;
}

#ifdef BENCH_IN_R
// Built as bench/inproc.so: the same calls made from C inside the R process,
// which tells the binding's cost from that of running in R's process at all.
#include <R.h>
#include <Rinternals.h>

extern "C" SEXP benchReadAndSolve(SEXP file, SEXP dual) {
    MpsRun r = readAndSolve(CHAR(STRING_ELT(file, 0)), Rf_asLogical(dual) == TRUE);
    SEXP v = Rf_allocVector(REALSXP, 3);
    REAL(v)[0] = r.time;
    REAL(v)[1] = r.status;
    REAL(v)[2] = r.objective;
    return v;
}
#else

// The arrays file, as bench/common.R writes it: int32 ncols, nrows, nnz; then
// starts (ncols + 1), row indices (nnz) as int32; values (nnz), column lower,
// column upper, objective (ncols each), row lower, row upper (nrows each) as
// doubles. All little-endian, as R's writeBin writes them here.
struct Lp {
    int ncols = 0, nrows = 0, nnz = 0;
    std::vector<int> starts, index;
    std::vector<double> values, colLower, colUpper, obj, rowLower, rowUpper;
};

// The rows file: int32 ncols, nrows, nnz; row starts (nrows + 1) and column
// indices (nnz) as int32; values (nnz), lower, upper (nrows each) as doubles.
// The rows go onto a model of ncols columns in [0, 10] with cost 1 and no rows.
struct Rows {
    int ncols = 0, nrows = 0, nnz = 0;
    std::vector<int> starts, index;
    std::vector<double> values, lower, upper;
};

template <class T>
static void readInto(FILE *f, std::vector<T> &v, size_t n) {
    v.resize(n);
    if (n > 0 && fread(v.data(), sizeof(T), n, f) != n) {
        std::fprintf(stderr, "native: short arrays file\n");
        std::exit(2);
    }
}

static FILE *openOrDie(const char *path) {
    FILE *f = std::fopen(path, "rb");
    if (f == nullptr) {
        std::fprintf(stderr, "native: cannot open %s\n", path);
        std::exit(2);
    }
    return f;
}

static void readArrays(const char *path, Lp &lp) {
    FILE *f = openOrDie(path);
    int head[3];
    if (fread(head, sizeof(int), 3, f) != 3) std::exit(2);
    lp.ncols = head[0], lp.nrows = head[1], lp.nnz = head[2];
    readInto(f, lp.starts, lp.ncols + 1);
    readInto(f, lp.index, lp.nnz);
    readInto(f, lp.values, lp.nnz);
    readInto(f, lp.colLower, lp.ncols);
    readInto(f, lp.colUpper, lp.ncols);
    readInto(f, lp.obj, lp.ncols);
    readInto(f, lp.rowLower, lp.nrows);
    readInto(f, lp.rowUpper, lp.nrows);
    std::fclose(f);
}

static void readRows(const char *path, Rows &r) {
    FILE *f = openOrDie(path);
    int head[3];
    if (fread(head, sizeof(int), 3, f) != 3) std::exit(2);
    r.ncols = head[0], r.nrows = head[1], r.nnz = head[2];
    readInto(f, r.starts, r.nrows + 1);
    readInto(f, r.index, r.nnz);
    readInto(f, r.values, r.nnz);
    readInto(f, r.lower, r.nrows);
    readInto(f, r.upper, r.nrows);
    std::fclose(f);
}

static void load(Clp_Simplex *m, const Lp &lp) {
    Clp_loadProblem(m, lp.ncols, lp.nrows, lp.starts.data(), lp.index.data(), lp.values.data(),
                    lp.colLower.data(), lp.colUpper.data(), lp.obj.data(), lp.rowLower.data(),
                    lp.rowUpper.data());
}


static long statusKb(const char *key) {
    FILE *f = std::fopen("/proc/self/status", "r");
    if (f == nullptr) return -1;
    char line[256];
    long v = -1;
    size_t k = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, k) == 0) v = std::atol(line + k + 1);
    std::fclose(f);
    return v;
}

// Resets VmHWM to the current resident size (Linux 4.0 and later).
static bool resetPeak() {
    FILE *f = std::fopen("/proc/self/clear_refs", "w");
    if (f == nullptr) return false;
    bool ok = std::fputs("5", f) >= 0;
    return std::fclose(f) == 0 && ok;
}

static int memMode(const char *path) {
    Lp lp;
    readArrays(path, lp);
    Clp_Simplex *m = quietModel();
    long before = statusKb("VmRSS:");
    if (!resetPeak()) {
        std::printf("NA NA NA NA\n");
        return 0;
    }
    load(m, lp);
    int status = Clp_dual(m, 0);
    long peak = statusKb("VmHWM:");
    std::printf("%ld %ld %d %.17g\n", before, peak, status, Clp_objectiveValue(m));
    Clp_deleteModel(m);
    return 0;
}

static void addRowsTimed(const Rows &r, int batch) {
    std::vector<int> noStarts(r.ncols + 1, 0);
    std::vector<double> lower(r.ncols, 0.0), upper(r.ncols, 10.0), cost(r.ncols, 1.0);
    int noIndex = 0;
    double noValue = 0;
    Clp_Simplex *m = quietModel();
    Clp_loadProblem(m, r.ncols, 0, noStarts.data(), &noIndex, &noValue, lower.data(),
                    upper.data(), cost.data(), nullptr, nullptr);
    // Starts of each batch, rebased to 0, made before the clock starts as the
    // R side makes its argument vectors before its clock starts.
    int nb = r.nrows / batch;
    std::vector<int> bs((size_t)nb * (batch + 1));
    for (int k = 0; k < nb; k++)
        for (int i = 0; i <= batch; i++)
            bs[(size_t)k * (batch + 1) + i] = r.starts[k * batch + i] - r.starts[k * batch];
    double t0 = now();
    for (int k = 0; k < nb; k++) {
        int off = r.starts[k * batch];
        Clp_addRows(m, batch, r.lower.data() + k * batch, r.upper.data() + k * batch,
                    bs.data() + (size_t)k * (batch + 1), r.index.data() + off,
                    r.values.data() + off);
    }
    double t = now() - t0;
    std::printf("%.9f %d\n", t, Clp_numberRows(m));
    Clp_deleteModel(m);
}

static int serverMode() {
    Lp lp;
    Rows rows;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string cmd, arg, how;
        in >> cmd;
        if (cmd == "quit") break;
        if (cmd == "mps") {
            in >> arg >> how;
            MpsRun r = readAndSolve(arg.c_str(), how == "dual");
            std::printf("%.9f %d %.17g\n", r.time, r.status, r.objective);
        } else if (cmd == "arrays") {
            in >> arg;
            readArrays(arg.c_str(), lp);
            std::printf("ok\n");
        } else if (cmd == "load") {
            Clp_Simplex *m = quietModel();
            double t0 = now();
            load(m, lp);
            double t = now() - t0;
            std::printf("%.9f %d\n", t, Clp_getNumElements(m));
            Clp_deleteModel(m);
        } else if (cmd == "rows") {
            in >> arg;
            readRows(arg.c_str(), rows);
            std::printf("ok\n");
        } else if (cmd == "addrows") {
            int batch = 1;
            in >> batch;
            addRowsTimed(rows, batch);
        } else {
            std::printf("error unknown command %s\n", cmd.c_str());
        }
        std::fflush(stdout);
    }
    return 0;
}

int main(int argc, char **argv) {
    if (argc >= 2 && std::strcmp(argv[1], "server") == 0) return serverMode();
    if (argc >= 3 && std::strcmp(argv[1], "mem") == 0) return memMode(argv[2]);
    std::fprintf(stderr, "usage: native server | native mem ARRAYS-FILE\n");
    return 2;
}

#endif
