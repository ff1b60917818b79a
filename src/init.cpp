// Registration: the .Call table and the init routine.
#include <R_ext/Rdynload.h>

#include "Varnok.h"

// The cast through void (*)() is the one GCC accepts between function types.
#define CALLDEF(name, n) {#name, reinterpret_cast<DL_FUNC>(reinterpret_cast<void (*)()>(&name)), n}

// Rows in the documented order; R checks each call's arity against them.
static const R_CallMethodDef callEntryTable[] = {
    CALLDEF(isCLPptr, 1),
    CALLDEF(isNULLptr, 1),
    CALLDEF(initCLP, 0),
    CALLDEF(delProb, 1),
    CALLDEF(initProb, 1),
    CALLDEF(setObjDir, 2),
    CALLDEF(getObjDir, 1),
    CALLDEF(resize, 3),
    CALLDEF(addRows, 7),
    CALLDEF(addCols, 8),
    CALLDEF(getNumRows, 1),
    CALLDEF(getNumCols, 1),
    CALLDEF(chgObjCoefs, 2),
    CALLDEF(getObjCoefs, 1),
    CALLDEF(chgRowLower, 2),
    CALLDEF(getRowLower, 1),
    CALLDEF(chgRowUpper, 2),
    CALLDEF(getRowUpper, 1),
    CALLDEF(chgColLower, 2),
    CALLDEF(getColLower, 1),
    CALLDEF(chgColUpper, 2),
    CALLDEF(getColUpper, 1),
    CALLDEF(loadProblem, 11),
    CALLDEF(loadMatrix, 6),
    CALLDEF(getNumNnz, 1),
    CALLDEF(getVecStart, 1),
    CALLDEF(getInd, 1),
    CALLDEF(getVecLen, 1),
    CALLDEF(getNnz, 1),
    CALLDEF(printModel, 2),
    CALLDEF(setLogLevel, 2),
    CALLDEF(getLogLevel, 1),
    CALLDEF(scaleModel, 2),
    CALLDEF(getScaleFlag, 1),
    CALLDEF(solveInitial, 1),
    CALLDEF(solveInitialDual, 1),
    CALLDEF(solveInitialPrimal, 1),
    CALLDEF(solveInitialBarrier, 1),
    CALLDEF(solveInitialBarrierNoCross, 1),
    CALLDEF(dual, 2),
    CALLDEF(primal, 2),
    CALLDEF(idiot, 2),
    CALLDEF(getSolStatus, 1),
    CALLDEF(getObjVal, 1),
    CALLDEF(getColPrim, 1),
    CALLDEF(getColDual, 1),
    CALLDEF(getRowPrim, 1),
    CALLDEF(getRowDual, 1),
    CALLDEF(delRows, 3),
    CALLDEF(delCols, 3),
    CALLDEF(readMPS, 4),
    CALLDEF(saveModel, 2),
    CALLDEF(restoreModel, 2),
    CALLDEF(version, 0),
    CALLDEF(dropNames, 1),
    CALLDEF(copyNames, 3),
    CALLDEF(lengthNames, 1),
    CALLDEF(rowName, 3),
    CALLDEF(colName, 3),
    CALLDEF(probName, 3),
    {NULL, NULL, 0}};

// R looks this function up by its name, R_init_ plus the library's name, and runs it when the
// library is loaded, so renaming either one alone leaves the table unregistered. It does not set
// the handle tag: initCLP must still be called from R before initProb, which otherwise stops with
// an error.
void R_init_Varnok(DllInfo *dll) {
    // The slots stand for .C, .Call, .Fortran and .External in that order; only .Call has a table.
    // R reads rows until the one with a NULL name, so that row must stay last.
    R_registerRoutines(dll, NULL, callEntryTable, NULL, NULL);
    // With dynamic lookup off, R finds registered names only, so a new entry point needs its own
    // CALLDEF row before .Call can reach it.
    R_useDynamicSymbols(dll, FALSE);
}
