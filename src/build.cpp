// Building the model: loads, appends, deletions and resizing.
#include <cfloat>

#include "checks.h"

// An optional array of loadProblem: R's NULL is a missing array, for which
// Clp takes its defaults.
static const double *optional(SEXP x) { return x == R_NilValue ? nullptr : REAL(x); }

static void needOptional(SEXP x, int n, const char *what) {
    if (x != R_NilValue) needLength(x, n, what);
}

// Bounds, objective and solution of every row and column. Only the restore of
// a cut or damaged file leaves a positive count without them; Clp would then
// grow or shrink arrays it does not have and hand back what was in memory.
static void needComplete(Clp_Simplex *m) {
    needProblemArrays(m);
    needSolutionArrays(m);
}

static SEXP load(SEXP h, SEXP ncols, SEXP nrows, const int *rowIndices, SEXP ri,
                 const int *colStarts, SEXP cs, const double *values, SEXP vals, SEXP colLower,
                 SEXP colUpper, SEXP obj, SEXP rowLower, SEXP rowUpper) {
    Clp_Simplex *m = guard(h);
    const double *cl = optional(colLower), *cu = optional(colUpper), *ob = optional(obj);
    const double *rl = optional(rowLower), *ru = optional(rowUpper);
    int nr = asInt(nrows), nc = asInt(ncols);
    needCount(nc, "the number of columns");
    needCount(nr, "the number of rows");
    needOptional(colLower, nc, "the column lower bounds");
    needOptional(colUpper, nc, "the column upper bounds");
    needOptional(obj, nc, "the objective coefficients");
    needOptional(rowLower, nr, "the row lower bounds");
    needOptional(rowUpper, nr, "the row upper bounds");
    int nnz = checkStarts(cs, colStarts, nc, "the column starts");
    // Clp would take the last start as its element count and store nothing.
    if (nr == 0 && nnz > 0)
        Rf_error("a problem without rows has no entries, but the column starts end at %d", nnz);
    needLength(ri, nnz, "the row indices");
    needLength(vals, nnz, "the values");
    checkRange(rowIndices, nnz, nr, "the row indices");
    clpCall([&] { Clp_loadProblem(m, nc, nr, colStarts, rowIndices, values, cl, cu, ob, rl, ru); });
    keepNamesInStep(m, false);
    return R_NilValue;
}

SEXP loadProblem(SEXP h, SEXP ncols, SEXP nrows, SEXP ri, SEXP cs, SEXP vals, SEXP colLower,
                 SEXP colUpper, SEXP obj, SEXP rowLower, SEXP rowUpper) {
    const int *rowIndices = intData(ri);
    const int *colStarts = intData(cs);
    const double *values = realData(vals);
    return load(h, ncols, nrows, rowIndices, ri, colStarts, cs, values, vals, colLower, colUpper,
                obj, rowLower, rowUpper);
}

SEXP loadMatrix(SEXP h, SEXP ncols, SEXP nrows, SEXP ri, SEXP cs, SEXP vals) {
    const int *rowIndices = intData(ri);
    const int *colStarts = intData(cs);
    const double *values = realData(vals);
    return load(h, ncols, nrows, rowIndices, ri, colStarts, cs, values, vals, R_NilValue,
                R_NilValue, R_NilValue, R_NilValue, R_NilValue);
}

// The checks shared by addRows and addCols: n new vectors, each with its
// entries indexing the other dimension of the model (bound of them).
static void checkAppend(Clp_Simplex *m, int n, const char *countWhat, int have,
                        const char *noun, SEXP starts, const int *s, SEXP ind, const int *idx,
                        SEXP vals, int bound, const char *idxWhat) {
    needCount(n, countWhat);
    if (n == 0) return;
    // Without a matrix Clp makes an empty one and numbers the new vectors in it
    // from 0, so their entries would land on the model's existing ones.
    if (have > 0 && !hasMatrix(m))
        Rf_error("the model has no constraint matrix for its %d existing %s; load a problem first",
                 have, noun);
    needComplete(m);
    int nnz = checkStarts(starts, s, n, "the starts");
    needLength(ind, nnz, idxWhat);
    needLength(vals, nnz, "the values");
    checkRange(idx, nnz, bound, idxWhat);
}

SEXP addRows(SEXP h, SEXP n, SEXP lower, SEXP upper, SEXP starts, SEXP cols, SEXP vals) {
    const double *lo = realData(lower), *up = realData(upper);
    const int *s = intData(starts), *ci = intData(cols);
    const double *v = realData(vals);
    Clp_Simplex *m = guard(h);
    int k = asInt(n);
    checkAppend(m, k, "the number of new rows", Clp_numberRows(m), "rows", starts, s,
                cols, ci, vals, Clp_numberColumns(m), "the column indices");
    if (k == 0) return R_NilValue;
    needLength(lower, k, "the lower bounds");
    needLength(upper, k, "the upper bounds");
    clpCall([&] { Clp_addRows(m, k, lo, up, s, ci, v); });
    return R_NilValue;
}

SEXP addCols(SEXP h, SEXP n, SEXP lower, SEXP upper, SEXP obj, SEXP starts, SEXP rows,
             SEXP vals) {
    const double *lo = realData(lower), *up = realData(upper), *ob = realData(obj);
    const int *s = intData(starts), *ri = intData(rows);
    const double *v = realData(vals);
    Clp_Simplex *m = guard(h);
    int k = asInt(n);
    checkAppend(m, k, "the number of new columns", Clp_numberColumns(m), "columns",
                starts, s, rows, ri, vals, Clp_numberRows(m), "the row indices");
    if (k == 0) return R_NilValue;
    needLength(lower, k, "the lower bounds");
    needLength(upper, k, "the upper bounds");
    needLength(obj, k, "the objective coefficients");
    clpCall([&] { Clp_addColumns(m, k, lo, up, ob, s, ri, v); });
    return R_NilValue;
}

using DeleteFn = void (*)(Clp_Simplex *, int, const int *);

// delRows and delCols: n distinct indices of the model's rows or columns.
static SEXP deleteSome(SEXP h, SEXP n, SEXP which, CountFn count, DeleteFn del, const char *op,
                       const char *countWhat, const char *indexWhat) {
    Clp_Simplex *m = guard(h);
    const int *w = intData(which);
    int k = asInt(n);
    needCount(k, countWhat);
    if (k == 0) return R_NilValue;
    needMatrix(m, op);
    needComplete(m);
    needLength(which, k, indexWhat);
    checkDistinct(w, k, count(m), indexWhat);
    clpCall([&] { del(m, k, w); });
    return R_NilValue;
}

SEXP delRows(SEXP h, SEXP n, SEXP which) {
    return deleteSome(h, n, which, Clp_numberRows, Clp_deleteRows, "delRows",
                      "the number of rows to delete", "the row indices");
}

SEXP delCols(SEXP h, SEXP n, SEXP which) {
    return deleteSome(h, n, which, Clp_numberColumns, Clp_deleteColumns, "delCols",
                      "the number of columns to delete", "the column indices");
}

// Appends k empty rows or columns with the bounds a growing resize gives them:
// free rows, columns between 0 and plus infinity with objective 0. The
// arrays, of at least k entries, are taken before the first call into Clp.
struct Empty {
    double *lower, *upper, *zeros;
    int *starts;
};

static Empty emptyVectors(int k) {
    Empty e;
    e.lower = (double *)R_alloc((size_t)k, sizeof(double));
    e.upper = (double *)R_alloc((size_t)k, sizeof(double));
    e.zeros = (double *)R_alloc((size_t)k, sizeof(double));
    e.starts = (int *)R_alloc((size_t)k + 1, sizeof(int));
    for (int i = 0; i < k; i++) {
        e.upper[i] = DBL_MAX;
        e.zeros[i] = 0.0;
        e.starts[i] = 0;
    }
    e.starts[k] = 0;
    return e;
}

static void appendEmpty(Clp_Simplex *m, const Empty &e, int k, bool rows) {
    int noIndex = 0;
    double noValue = 0.0;
    for (int i = 0; i < k; i++) e.lower[i] = rows ? -DBL_MAX : 0.0;
    if (rows)
        clpCall([&] { Clp_addRows(m, k, e.lower, e.upper, e.starts, &noIndex, &noValue); });
    else
        clpCall([&] {
            Clp_addColumns(m, k, e.lower, e.upper, e.zeros, e.starts, &noIndex, &noValue);
        });
}

// Clp's own resize widens the model but not its matrix, which then no longer
// covers the model; so a model with a matrix grows by appending empty rows and
// columns, which grows both together.
SEXP resize(SEXP h, SEXP rows, SEXP cols) {
    Clp_Simplex *m = guard(h);
    int nr = asInt(rows), nc = asInt(cols);
    needCount(nr, "the number of rows");
    needCount(nc, "the number of columns");
    int r0 = Clp_numberRows(m), c0 = Clp_numberColumns(m);
    if (nr == r0 && nc == c0) return R_NilValue;
    if (!hasMatrix(m) && (nr < r0 || nc < c0))
        Rf_error("resize to fewer rows or columns needs a constraint matrix; load a problem first");
    needComplete(m);
    if (!hasMatrix(m)) {
        clpCall([&] { Clp_resize(m, nr, nc); });
    } else {
        int rs = nr < r0 ? nr : r0, cs = nc < c0 ? nc : c0;
        int grow = nr - rs > nc - cs ? nr - rs : nc - cs;
        Empty e = emptyVectors(grow);
        if (rs != r0 || cs != c0) clpCall([&] { Clp_resize(m, rs, cs); });
        if (nr > rs) appendEmpty(m, e, nr - rs, true);
        if (nc > cs) appendEmpty(m, e, nc - cs, false);
    }
    // Clp leaves the name lists of a shrinking resize longer than the model.
    keepNamesInStep(m, false);
    return R_NilValue;
}
