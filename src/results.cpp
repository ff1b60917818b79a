// The solution that the model holds: status, objective value and the four
// primal and dual arrays.
#include "frame.h"

SEXP getSolStatus(SEXP h) { return scalar(Clp_status(guard(h))); }
SEXP getObjVal(SEXP h) { return scalar(Clp_objectiveValue(guard(h))); }

SEXP getColPrim(SEXP h) {
    return getDoubles(h, Clp_numberColumns, Clp_primalColumnSolution, "solution for its columns");
}
SEXP getColDual(SEXP h) {
    return getDoubles(h, Clp_numberColumns, Clp_dualColumnSolution,
                      "reduced costs for its columns");
}
SEXP getRowPrim(SEXP h) {
    return getDoubles(h, Clp_numberRows, Clp_primalRowSolution, "solution for its rows");
}
SEXP getRowDual(SEXP h) {
    return getDoubles(h, Clp_numberRows, Clp_dualRowSolution, "duals for its rows");
}
