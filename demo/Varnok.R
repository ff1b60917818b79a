# Varnok at work: plan a week of production in a small furniture workshop,
# then solve a diet problem read from an MPS file that ships with the package.

library(Varnok)
clp <- function(name, ...) .Call(name, ..., PACKAGE = "Varnok")

statusText <- c("-1" = "not solved", "0" = "optimal", "1" = "primal infeasible",
                "2" = "dual infeasible (unbounded)", "3" = "stopped at a limit",
                "4" = "stopped on errors", "5" = "stopped by an event handler")
showStatus <- function(status) {
  cat(sprintf("Status:    %d (%s)\n", status, statusText[as.character(status)]))
}

## 1. Production planning -------------------------------------------------------
#
# The workshop makes tables, chairs and bookshelves. Each column is the number
# of units of one product to make this week; its objective coefficient is the
# profit per unit, which we maximise. Chairs sell at most 40 a week, the only
# column with an upper bound.
#
# Each row is one limited resource, the total it uses across the products:
#   machine  hours on the saws and the lathe   at most 240
#   labour   hours of assembly and finishing   at most 300
#   wood     board feet of timber              at most 420
#
#                 tables  chairs  shelves
#   profit          45      20      30
#   machine          4       2       3
#   labour           5       3       2
#   wood             8       3       5

products  <- c("tables", "chairs", "shelves")
resources <- c("machine", "labour", "wood")

# The constraint matrix in compressed-column form, 0-based row indices:
# the entries of each column in turn, and where each column starts.
rowIndex <- c(0L, 1L, 2L,   0L, 1L, 2L,   0L, 1L, 2L)
values   <- c(4, 5, 8,      2, 3, 3,      3, 2, 5)
colStart <- c(0L, 3L, 6L, 9L)

profit   <- c(45, 20, 30)
colLower <- c(0, 0, 0)
colUpper <- c(Inf, 40, Inf)
rowLower <- c(-Inf, -Inf, -Inf)
rowUpper <- c(240, 300, 420)

plan <- attr(clp("initProb", "workshop"), "clp_ptr")
clp("setLogLevel", plan, 0L)
clp("loadProblem", plan, length(products), length(resources), rowIndex, colStart, values,
    colLower, colUpper, profit, rowLower, rowUpper)
clp("setObjDir", plan, -1)   # maximise the profit

cat("Production plan for the workshop\n")
showStatus(clp("solveInitial", plan))
cat(sprintf("Profit:    %s\n\n", format(clp("getObjVal", plan))))

# A reduced cost is what one more unit of a product would change the profit
# by, at the resources' prices; a row dual is the price of one more unit of a
# resource (0 for one that is not used up).
columns <- data.frame(product = products,
                      units = clp("getColPrim", plan),
                      profit = profit,
                      reduced.cost = clp("getColDual", plan))
rows <- data.frame(resource = resources,
                   used = clp("getRowPrim", plan),
                   available = rowUpper,
                   dual = clp("getRowDual", plan))
print(format(columns, digits = 6, drop0trailing = TRUE), row.names = FALSE)
cat("\n")
print(format(rows, digits = 6, drop0trailing = TRUE), row.names = FALSE)
clp("delProb", plan)

## 2. A diet problem from an MPS file --------------------------------------------
#
# diet.mps asks for the cheapest daily menu (cost in cents) that gives at
# least 2000 kcal, 55 g of protein and 800 mg of calcium, with a limit on the
# servings of each food.

file <- system.file("extdata", "diet.mps", package = "Varnok")
diet <- attr(clp("initProb", "diet"), "clp_ptr")
clp("setLogLevel", diet, 0L)
if (clp("readMPS", diet, file, TRUE, FALSE) != 0L) stop("could not read ", file)

cat("\nDiet problem from diet.mps\n")
showStatus(clp("solveInitial", diet))
cat(sprintf("Cost:      %s cents a day\n\n", format(clp("getObjVal", diet))))

# colName writes the name into element 0 of the vector it is given, cut to
# that string's length, so it gets a fresh string of blanks each time.
columnName <- function(h, j) {
  receiver <- strrep(" ", 64)
  clp("colName", h, j, receiver)
  receiver[1]
}
foods <- vapply(seq_len(clp("getNumCols", diet)) - 1L, function(j) columnName(diet, j), "")
menu <- data.frame(food = foods, servings = clp("getColPrim", diet))
print(format(menu, digits = 6, drop0trailing = TRUE), row.names = FALSE)
clp("delProb", diet)
