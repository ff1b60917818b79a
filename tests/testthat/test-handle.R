# The problem object, the handle's states, the guard and the finalizer.

nilMessage <- "You passed a nil value!"
foreignMessage <- "You must pass a clp problem!"

test_that("initProb returns the problem object around a new handle", {
  p <- clp("initProb", c("first", "second"))
  expect_identical(names(attributes(p)), c("clp_ptr", "class"))
  expect_s3_class(p, "clp_ptr", exact = TRUE)
  expect_identical(as.vector(unclass(p)), "first")
  h <- attr(p, "clp_ptr")
  expect_type(h, "externalptr")
  expect_true(clp("isCLPptr", h))
  expect_identical(clp("getNumRows", h), 0L)

  # Element 0 is R's own string, so its encoding mark stays.
  latin <- "caf\xe9"
  Encoding(latin) <- "latin1"
  q <- as.vector(unclass(clp("initProb", latin)))
  expect_identical(Encoding(q), "latin1")
  expect_identical(q, latin)
})

test_that("initProb refuses an argument with no string at position 0", {
  for (x in list(character(0), NULL, 1, list("a"))) {
    expect_error(clp("initProb", x), "character vector", info = deparse(x))
  }
})

test_that("each kind of value gets its answer from the tests, the guard and delProb", {
  # What each kind of value gets: isCLPptr, isNULLptr, the guard's message
  # (none: it passes) and delProb's message (none: it returns NULL).
  none <- NA_character_
  expected <- list(
    live = list(TRUE, FALSE, none, none),
    cleared = list(TRUE, TRUE, nilMessage, none),
    restored = list(TRUE, TRUE, nilMessage, none),
    "NULL" = list(FALSE, FALSE, foreignMessage, foreignMessage),
    number = list(FALSE, FALSE, foreignMessage, foreignMessage),
    "character(0)" = list(FALSE, FALSE, foreignMessage, foreignMessage),
    problemObject = list(FALSE, FALSE, foreignMessage, foreignMessage),
    foreignNil = list(FALSE, TRUE, nilMessage, foreignMessage),
    untaggedNil = list(FALSE, TRUE, nilMessage, foreignMessage),
    foreignSet = list(FALSE, FALSE, foreignMessage, foreignMessage)
  )
  # In a child, since a delProb that deleted twice would kill R.
  got <- inChild(function() {
    msg <- function(expr) tryCatch({ expr; NA_character_ }, error = conditionMessage)
    newHandle <- function() attr(clp("initProb", "t"), "clp_ptr")
    # Native symbols are external pointers with a set address and a tag of
    # their own; serialization keeps a pointer's tag and drops its address.
    foreignSet <- function() getNativeSymbolInfo("isCLPptr", "Varnok")$address
    makers <- list(
      live = newHandle,
      cleared = function() { h <- newHandle(); clp("delProb", h); h },
      restored = function() unserialize(serialize(newHandle(), NULL)),
      "NULL" = function() NULL,
      number = function() 1,
      "character(0)" = function() character(0),
      problemObject = function() clp("initProb", "p"),
      foreignNil = function() unserialize(serialize(foreignSet(), NULL)),
      untaggedNil = function() new("externalptr"),
      foreignSet = foreignSet
    )
    lapply(makers, function(make) {
      x <- make()
      answers <- list(clp("isCLPptr", x), clp("isNULLptr", x), msg(clp("getNumRows", x)),
                      msg(clp("delProb", x)))
      # After a delProb that returned NULL the value is cleared, and a second
      # delProb deletes nothing.
      list(answers = answers,
           afterDelete = list(clp("isCLPptr", x), clp("isNULLptr", x),
                              msg(clp("getNumRows", x)), msg(clp("delProb", x))))
    })
  })
  for (what in names(expected)) {
    e <- expected[[what]]
    expect_identical(got[[what]]$answers, e, info = what)
    after <- if (is.na(e[[4]])) list(TRUE, TRUE, nilMessage, none) else e
    expect_identical(got[[what]]$afterDelete, after, info = what)
  }
})

test_that("before initCLP no value passes as a handle, and initCLP twice keeps handles valid", {
  # A handle from this process arrives in the child with a null address and
  # the tag TYPE_CLP_PROB, which is not yet the library's tag there.
  got <- inChild(function(tagged) {
    dll <- dyn.load(system.file("libs", "Varnok.so", package = "Varnok"))
    msg <- function(expr) tryCatch({ expr; "no error" }, error = conditionMessage)
    rss <- function() {
      as.numeric(sub("\\D*(\\d+).*", "\\1", grep("^VmRSS", readLines("/proc/self/status"),
                                                value = TRUE)))
    }
    foreign <- getNativeSymbolInfo("isCLPptr", dll)$address
    before <- list(
      isCLPptr = vapply(list(tagged, foreign, NULL), function(x) clp("isCLPptr", x), NA),
      delProb = msg(clp("delProb", tagged)),
      guard = c(msg(clp("getNumRows", tagged)), msg(clp("getNumRows", foreign)),
                msg(clp("getNumRows", NULL))),
      initProb = msg(clp("initProb", "p"))
    )
    # A refused initProb must not leave a model behind: 20000 of them would
    # hold well over 100 MB.
    start <- rss()
    for (i in 1:20000) try(clp("initProb", "p"), silent = TRUE)
    before$initProbGrowthKB <- rss() - start

    clp("initCLP")
    first <- attr(clp("initProb", "a"), "clp_ptr")
    clp("initCLP")
    second <- attr(clp("initProb", "b"), "clp_ptr")
    after <- list(
      isCLPptr = vapply(list(first, second, tagged), function(x) clp("isCLPptr", x), NA),
      rows = c(clp("getNumRows", first), clp("getNumRows", second)),
      delProb = list(clp("delProb", first), clp("delProb", tagged))
    )
    list(before = before, after = after)
  }, tagged = newModel(), package = FALSE)

  b <- got$before
  expect_identical(b$isCLPptr, c(FALSE, FALSE, FALSE))
  expect_identical(b$delProb, foreignMessage)
  expect_identical(b$guard, c(nilMessage, foreignMessage, foreignMessage))
  expect_false(b$initProb %in% c("no error", nilMessage, foreignMessage))
  expect_lt(b$initProbGrowthKB, 20000)

  a <- got$after
  expect_identical(a$isCLPptr, c(TRUE, TRUE, TRUE))
  expect_identical(a$rows, c(0L, 0L))
  expect_identical(a$delProb, list(NULL, NULL))
})

test_that("the finalizer frees the models of dropped handles", {
  growth <- inChild(function() {
    rss <- function() {
      as.numeric(sub("\\D*(\\d+).*", "\\1", grep("^VmRSS", readLines("/proc/self/status"),
                                                value = TRUE)))
    }
    round <- function() {
      for (i in 1:2000) h <- load23()
      invisible(gc())
    }
    round()
    start <- rss()
    for (k in 1:5) round()
    rss() - start
  })
  # 2000 loaded models hold about 25 MB, so five rounds that leaked would
  # add over 100 MB.
  expect_lt(growth, 20000)
})

test_that("collecting a deleted handle, and exiting with live ones, end R cleanly", {
  p <- callr::r_bg(function() {
    library(Varnok)
    clp <- function(name, ...) .Call(name, ..., PACKAGE = "Varnok")
    for (i in 1:200) {
      h <- attr(clp("initProb", "d"), "clp_ptr")
      clp("delProb", h)
    }
    rm(h)
    invisible(gc())
    # Left for the finalizers that R runs at exit: live and deleted handles.
    assign("keep", lapply(1:50, function(i) attr(clp("initProb", "k"), "clp_ptr")), globalenv())
    clp("delProb", keep[[1]])
    "done"
  }, libpath = .libPaths(), stdout = "|", stderr = "|")
  p$wait(60000)
  expect_identical(p$get_result(), "done")
  expect_identical(p$get_exit_status(), 0L)
})
