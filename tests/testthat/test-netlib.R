# The Netlib problems named in $VARNOK_NETLIB/optimal.csv: each is read, solved
# with the dual simplex and compared with its published optimum.

test_that("every Netlib problem reads and solves to its published optimum", {
  dir <- Sys.getenv("VARNOK_NETLIB")
  skip_if(dir == "")
  known <- read.csv(file.path(dir, "optimal.csv"), stringsAsFactors = FALSE)
  files <- sub("\\.mps$", "", list.files(dir, pattern = "\\.mps$"))
  expect_setequal(files, known$name)
  for (i in seq_len(nrow(known))) {
    p <- known[i, ]
    h <- newModel(0L)
    expect_identical(clp("readMPS", h, file.path(dir, paste0(p$name, ".mps")), TRUE, FALSE), 0L,
                     label = p$name)
    # the table counts the objective row among the rows
    expect_identical(c(clp("getNumRows", h), clp("getNumCols", h)), c(p$rows - 1L, p$cols),
                     label = p$name)
    expect_identical(clp("dual", h, 0L), 0L, label = p$name)
    obj <- clp("getObjVal", h)
    expect_lte(abs(obj - p$check_objective) / max(1, abs(p$check_objective)), p$rel_tol,
               label = paste(p$name, "relative error of", obj))
    clp("delProb", h)
  }
})
