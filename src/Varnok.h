// Varnok: the .Call entry points of the Clp binding, grouped by family.
// Every entry point takes and returns R objects; its .Call name is its symbol.
#ifndef VARNOK_H
#define VARNOK_H

#include <R.h>
#include <Rinternals.h>
#include <R_ext/Visibility.h>

// The entry points stay exported even if the library is compiled with hidden symbol visibility,
// and the extern "C" block below keeps their names unmangled so R can look them up.
#define VARNOK_ENTRY attribute_visible SEXP

extern "C" {

// handle
VARNOK_ENTRY isCLPptr(SEXP x);
VARNOK_ENTRY isNULLptr(SEXP x);
VARNOK_ENTRY initCLP(void);
VARNOK_ENTRY delProb(SEXP h);
VARNOK_ENTRY initProb(SEXP name);

// building the model
VARNOK_ENTRY resize(SEXP h, SEXP rows, SEXP cols);
// The rows come in compressed form with 0-based column indices and n + 1 starts: for n = 2, starts
// 0, 2, 3 give the first row entries 0 and 1 and the second row entry 2. With n = 0 the model is
// left unchanged.
VARNOK_ENTRY addRows(SEXP h, SEXP n, SEXP lower, SEXP upper, SEXP starts, SEXP cols, SEXP values);
VARNOK_ENTRY addCols(SEXP h, SEXP n, SEXP lower, SEXP upper, SEXP obj, SEXP starts, SEXP rows,
                     SEXP values);
// The matrix is given by columns. Each of the five bound and objective arguments may be NULL,
// which leaves that array to Clp's defaults.
VARNOK_ENTRY loadProblem(SEXP h, SEXP ncols, SEXP nrows, SEXP rowIndices, SEXP colStarts,
                         SEXP values, SEXP colLower, SEXP colUpper, SEXP obj, SEXP rowLower,
                         SEXP rowUpper);
// Takes the same path as loadProblem with all five optional arrays NULL.
VARNOK_ENTRY loadMatrix(SEXP h, SEXP ncols, SEXP nrows, SEXP rowIndices, SEXP colStarts,
                        SEXP values);
// The first n indices in which are used; they are 0-based and must all differ. A model without a
// constraint matrix is refused unless n is 0.
VARNOK_ENTRY delRows(SEXP h, SEXP n, SEXP which);
VARNOK_ENTRY delCols(SEXP h, SEXP n, SEXP which);

// sizes and constraint matrix
VARNOK_ENTRY getNumRows(SEXP h);
VARNOK_ENTRY getNumCols(SEXP h);
VARNOK_ENTRY getNumNnz(SEXP h);
VARNOK_ENTRY getVecStart(SEXP h);
VARNOK_ENTRY getInd(SEXP h);
VARNOK_ENTRY getVecLen(SEXP h);
VARNOK_ENTRY getNnz(SEXP h);

// objective and bounds
VARNOK_ENTRY setObjDir(SEXP h, SEXP dir);
VARNOK_ENTRY getObjDir(SEXP h);
VARNOK_ENTRY chgObjCoefs(SEXP h, SEXP obj);
VARNOK_ENTRY getObjCoefs(SEXP h);
VARNOK_ENTRY chgRowLower(SEXP h, SEXP lower);
VARNOK_ENTRY getRowLower(SEXP h);
VARNOK_ENTRY chgRowUpper(SEXP h, SEXP upper);
VARNOK_ENTRY getRowUpper(SEXP h);
VARNOK_ENTRY chgColLower(SEXP h, SEXP lower);
VARNOK_ENTRY getColLower(SEXP h);
VARNOK_ENTRY chgColUpper(SEXP h, SEXP upper);
VARNOK_ENTRY getColUpper(SEXP h);

// log level, scaling, printing, version
VARNOK_ENTRY printModel(SEXP h, SEXP prefix);
VARNOK_ENTRY setLogLevel(SEXP h, SEXP level);
VARNOK_ENTRY getLogLevel(SEXP h);
VARNOK_ENTRY scaleModel(SEXP h, SEXP mode);
VARNOK_ENTRY getScaleFlag(SEXP h);
VARNOK_ENTRY version(void);

// solving
VARNOK_ENTRY solveInitial(SEXP h);
VARNOK_ENTRY solveInitialDual(SEXP h);
VARNOK_ENTRY solveInitialPrimal(SEXP h);
VARNOK_ENTRY solveInitialBarrier(SEXP h);
VARNOK_ENTRY solveInitialBarrierNoCross(SEXP h);
VARNOK_ENTRY dual(SEXP h, SEXP ifValuesPass);
VARNOK_ENTRY primal(SEXP h, SEXP ifValuesPass);
VARNOK_ENTRY idiot(SEXP h, SEXP effortCode);

// solution results
VARNOK_ENTRY getSolStatus(SEXP h);
VARNOK_ENTRY getObjVal(SEXP h);
VARNOK_ENTRY getColPrim(SEXP h);
VARNOK_ENTRY getColDual(SEXP h);
VARNOK_ENTRY getRowPrim(SEXP h);
VARNOK_ENTRY getRowDual(SEXP h);

// files
VARNOK_ENTRY readMPS(SEXP h, SEXP fname, SEXP keepNames, SEXP ignoreErrors);
// Needs a constraint matrix and at least one column, checked before Clp touches the file.
VARNOK_ENTRY saveModel(SEXP h, SEXP fname);
// A nonzero result means the restore failed and the model's former settings were put back. If Clp
// throws or aborts instead, the handle loses its model and an R error follows.
VARNOK_ENTRY restoreModel(SEXP h, SEXP fname);

// names
VARNOK_ENTRY dropNames(SEXP h);
VARNOK_ENTRY copyNames(SEXP h, SEXP colNames, SEXP rowNames);
VARNOK_ENTRY lengthNames(SEXP h);
VARNOK_ENTRY rowName(SEXP h, SEXP i, SEXP receiver);
VARNOK_ENTRY colName(SEXP h, SEXP j, SEXP receiver);
VARNOK_ENTRY probName(SEXP h, SEXP maxLen, SEXP receiver);

// R finds this function by its name when it loads the library, so the part after R_init_ must
// match the library's name.
attribute_visible void R_init_Varnok(DllInfo *dll);

}  // extern "C"

#endif
