.onLoad <- function(libname, pkgname) invisible(.Call("initCLP", PACKAGE = "Varnok"))
