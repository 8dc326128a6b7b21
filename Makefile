# Two commands: `make run` and `make test`. Both install what is missing first.
SHELL := /bin/bash

PACKAGES := cmake ninja-build g++ make qt6-base-dev libgl-dev libgtest-dev libgmock-dev \
            libbenchmark-dev clang libclang-rt-14-dev desktop-file-utils appstream \
            xvfb xauth dpkg-dev fakeroot lintian man-db shared-mime-info libglib2.0-bin \
            libxxhash-dev
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
CLI := build/default/src/cli/orphanix-cli
GUI := build/default/src/app/orphanix
# The demo keeps its settings apart, so that it never changes a user's own.
DEMO_SETTINGS := build/default/demo-settings.ini

.PHONY: run test deps build build-ci build-fuzz bench package format clean

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -q && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -q $$missing; \
	fi

build: deps
	cmake --preset default
	cmake --build --preset default

build-ci: deps
	cmake --preset ci
	cmake --build --preset ci

build-fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz

# The window on the demo folder when there is a display; the scan reports without.
run: build
	@if [ -n "$${DISPLAY:-}$${WAYLAND_DISPLAY:-}" ]; then \
	  $(GUI) --settings $(DEMO_SETTINGS) "$(CURDIR)/examples"; \
	else \
	  echo "No display: the scan report of each demo session instead of the window."; \
	  tools/scan-examples.sh $(CLI) examples; \
	fi

test: build-ci build-fuzz
	ctest --preset ci
	ctest --preset fuzz

# The benchmarks are built with the test suite; every figure is printed as a ratio
# with its target (ORPHANIX_BENCH_QUICK=1 leaves out the 1M-file cases).
bench: build-ci
	bench/e2e/run-all.sh build/ci

# The Debian package of the programs that `make run` builds, stripped, checked by lintian.
package: build
	cpack --preset default
	@deb=build/default/orphanix_$$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' \
	  build/default/CMakeCache.txt)_$$(dpkg --print-architecture).deb; \
	lintian --fail-on error --info "$$deb" && echo "Package: $$deb"

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build
