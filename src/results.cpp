// The solution that the model holds: status, objective value and the four
// primal and dual arrays.
#include "frame.h"

SEXP getSolStatus(SEXP h) { return scalar(Clp_status(guard(h))); }
SEXP getObjVal(SEXP h) { return scalar(Clp_objectiveValue(guard(h))); }

SEXP getColPrim(SEXP h) {
    return getDoubles(h, Clp_numberColumns, Clp_primalColumnSolution, "column solution");
}
SEXP getColDual(SEXP h) {
    return getDoubles(h, Clp_numberColumns, Clp_dualColumnSolution, "column dual solution");
}
SEXP getRowPrim(SEXP h) {
    return getDoubles(h, Clp_numberRows, Clp_primalRowSolution, "row solution");
}
SEXP getRowDual(SEXP h) {
    return getDoubles(h, Clp_numberRows, Clp_dualRowSolution, "row dual solution");
}
