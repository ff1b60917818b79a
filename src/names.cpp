// Row, column and problem names.
//
// Names are handed back by replacing element 0 of the receiving character
// vector with a new string: R shares one copy of each string among all the
// objects that hold it, so writing into its bytes would change them all.
#include <ClpSimplex.hpp>

#include "checks.h"

static int listSize(const std::vector<std::string> *names) { return (int)names->size(); }

// A copy of name i of a list, in memory R frees when the call returns; a
// default name in Clp's own pattern where the list has none.
static const char *nameOrDefault(const std::vector<std::string> *names, int i, int from,
                                 char letter) {
    char *out;
    if (from + i < listSize(names)) {
        const std::string &s = (*names)[(size_t)(from + i)];
        out = R_alloc(s.size() + 1, 1);
        std::memcpy(out, s.c_str(), s.size() + 1);
    } else {
        out = R_alloc(16, 1);
        std::snprintf(out, 16, "%c%7.7d", letter, i);
    }
    return out;
}

static bool allEmpty(const std::vector<std::string> *names, int n) {
    for (int i = 0; i < n; i++)
        if (!(*names)[(size_t)i].empty()) return false;
    return true;
}

void keepNamesInStep(Clp_Simplex *m, bool restored, bool fillDefaults) {
    ClpModel *cm = cppModel(m);
    const std::vector<std::string> *rn = cm->rowNames(), *cn = cm->columnNames();
    int nr = Clp_numberRows(m), nc = Clp_numberColumns(m);
    int sr = listSize(rn), sc = listSize(cn);
    if (sr == nr && sc == nc) return;
    if (Clp_lengthNames(m) == 0) {
        // Unused lists; empty them rather than leave them to a later addRows.
        if (sr > 0 || sc > 0) Clp_dropNames(m);
        return;
    }
    // Clp's restore lengthens each list by the saved count and appends the
    // saved names after empty ones.
    bool shifted = restored && sr == 2 * nr && sc == 2 * nc && allEmpty(rn, nr) && allEmpty(cn, nc);
    if (!shifted && !fillDefaults && (sr < nr || sc < nc)) {
        Clp_dropNames(m);
        return;
    }
    const char **rows = (const char **)R_alloc((size_t)(nr > 0 ? nr : 1), sizeof(char *));
    const char **cols = (const char **)R_alloc((size_t)(nc > 0 ? nc : 1), sizeof(char *));
    for (int i = 0; i < nr; i++) rows[i] = nameOrDefault(rn, i, shifted ? nr : 0, 'R');
    for (int j = 0; j < nc; j++) cols[j] = nameOrDefault(cn, j, shifted ? nc : 0, 'C');
    // Copying recomputes the length from the names; like a load or a restore,
    // the repair keeps the length the model had, and defaults raise it to 8.
    int length = Clp_lengthNames(m);
    clpCall([&] { Clp_copyNames(m, rows, cols); });
    if (Clp_lengthNames(m) < length) cm->setLengthNames(length);
}

SEXP dropNames(SEXP h) {
    Clp_dropNames(guard(h));
    return R_NilValue;
}

SEXP lengthNames(SEXP h) { return scalar(Clp_lengthNames(guard(h))); }

// Checks a name vector before any C memory is taken for it.
static int nameCount(SEXP x, int need, const char *noun) {
    if (x != R_NilValue && TYPEOF(x) != STRSXP)
        Rf_error("the %s names must be a character vector or NULL", noun);
    int n = Rf_length(x);
    if (n < need) Rf_error("copyNames needs %d %s names; %d given", need, noun, n);
    return n;
}

static const char **nameArray(SEXP x, int n) {
    const char **a = (const char **)R_chk_calloc((size_t)n, sizeof(char *));
    for (int i = 0; i < n; i++) a[i] = R_CHAR(STRING_ELT(x, i));
    return a;
}

SEXP copyNames(SEXP h, SEXP colNames, SEXP rowNames) {
    Clp_Simplex *m = guard(h);
    int nc = nameCount(colNames, Clp_numberColumns(m), "column");
    int nr = nameCount(rowNames, Clp_numberRows(m), "row");
    const char **cols = nameArray(colNames, nc);
    const char **rows = nameArray(rowNames, nr);
    char msg[512];
    bool ok = clpTry([&] { Clp_copyNames(m, rows, cols); }, msg, sizeof msg);
    R_chk_free(cols);
    R_chk_free(rows);
    if (!ok) Rf_error("%s", msg);
    return R_NilValue;
}

// Hands back name i of a list, cut to the receiving string's length.
static SEXP handBack(SEXP h, SEXP index, SEXP receiver, bool row) {
    SEXP target = stringElt0(receiver, "the receiving vector");
    Clp_Simplex *m = guard(h);
    int i = asInt(index);
    const char *noun = row ? "row" : "column";
    int count = row ? Clp_numberRows(m) : Clp_numberColumns(m);
    if (i == NA_INTEGER) Rf_error("the %s index is NA", noun);
    if (i < 0 || i >= count)
        Rf_error("%s index %d is outside the model's %d %ss", noun, i, count, noun);
    const ClpModel *cm = cppModel(m);
    const std::vector<std::string> *names = row ? cm->rowNames() : cm->columnNames();
    if (i >= listSize(names)) Rf_error("the model holds no name for %s %d", noun, i);
    // Clp copies the whole name, unbounded, into a buffer of its exact size.
    char *buf = R_alloc((*names)[(size_t)i].size() + 1, 1);
    clpCall([&] {
        if (row)
            Clp_rowName(m, i, buf);
        else
            Clp_columnName(m, i, buf);
    });
    int len = (int)std::strlen(buf), room = LENGTH(target);
    SET_STRING_ELT(receiver, 0, Rf_mkCharLen(buf, len < room ? len : room));
    return R_NilValue;
}

SEXP rowName(SEXP h, SEXP i, SEXP receiver) { return handBack(h, i, receiver, true); }
SEXP colName(SEXP h, SEXP j, SEXP receiver) { return handBack(h, j, receiver, false); }

SEXP probName(SEXP h, SEXP maxLen, SEXP receiver) {
    SEXP target = stringElt0(receiver, "the receiving vector");
    Clp_Simplex *m = guard(h);
    int max = asInt(maxLen);
    if (max == NA_INTEGER) Rf_error("the maximum is NA");
    if (max < 1) Rf_error("the maximum is %d; it must be 1 or more", max);
    // min(max, L + 1), written so that L + 1 cannot overflow.
    int bounded = max - 1 < LENGTH(target) ? max : LENGTH(target) + 1;
    char *buf = R_alloc((size_t)bounded, 1);
    clpCall([&] { Clp_problemName(m, bounded, buf); });
    SET_STRING_ELT(receiver, 0, Rf_mkChar(buf));
    return R_NilValue;
}
