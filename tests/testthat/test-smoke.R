test_that("version is a string", {
  expect_type(.Call("version", PACKAGE = "Varnok"), "character")
})
