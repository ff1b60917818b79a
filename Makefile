# Developer entry points. The package itself builds with R CMD INSTALL alone.

R       ?= R
RSCRIPT ?= Rscript
PKG     := Varnok
VERSION := $(shell sed -n 's/^Version: *//p' DESCRIPTION)
TARBALL := $(PKG)_$(VERSION).tar.gz
LIB     := $(CURDIR)/.lib

# The Netlib problems beside the repository, when they are there.
VARNOK_NETLIB ?= $(wildcard $(abspath ../shared/data/netlib))
export VARNOK_NETLIB

.PHONY: deps install test check demo bench memcheck fuzz clean

deps:
	tools/install-deps

install: deps
	mkdir -p $(LIB)
	$(R) CMD INSTALL --preclean --no-multiarch -l $(LIB) .

test: deps install
	R_LIBS=$(LIB) $(RSCRIPT) tools/run-tests.R

check: deps
	rm -f $(PKG)_*.tar.gz
	$(R) CMD build .
	mkdir -p .check
	_R_CHECK_FORCE_SUGGESTS_=false _R_CHECK_SYSTEM_CLOCK_=false \
	  $(R) CMD check --no-manual -o .check $(TARBALL)
	@if grep -E '^Status:.*(ERROR|WARNING)' .check/$(PKG).Rcheck/00check.log; then \
	  echo "check: R CMD check reported a WARNING or ERROR"; exit 1; fi

demo: deps install
	R_LIBS=$(LIB) $(RSCRIPT) -e 'library($(PKG), lib.loc = "$(LIB)"); demo("$(PKG)", package = "$(PKG)", ask = FALSE, echo = FALSE)'

# Varnok against Clp called directly; prints the tables and writes bench/RESULTS.md.
bench: deps install
	R_LIBS=$(LIB) bench/run

# The test suite under valgrind memcheck, one process per test file; logs in .check/memcheck.
memcheck: deps install
	R_LIBS=$(LIB) $(RSCRIPT) tools/memcheck.R OUT=.check/memcheck

# Hostile calls on every entry point in child processes; SEED and N choose the run.
SEED ?= 1
N    ?= 3000
fuzz: deps install
	R_LIBS=$(LIB) $(RSCRIPT) tools/fuzz.R SEED=$(SEED) N=$(N) LIB=$(LIB) OUT=.check/fuzz

clean:
	rm -rf .lib .check $(PKG)_*.tar.gz
	./cleanup
