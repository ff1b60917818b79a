library(testthat)
library(Varnok)

test_check("Varnok")
