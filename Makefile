# The one front door: `make test` builds and runs every test, `make demo` builds the client and
# the test server alone and runs them. JOBS is the parallelism of the build and of the test run;
# the build's compiles and links also run in job pools sized to the machine's memory
# (cmake/JobPools.cmake), so no JOBS runs it out of memory.
PRESET ?= dev
JOBS ?= $(shell nproc)
# What the demo runs: the client, the test server and what they link.
DEMO_TARGETS = vermilion vermilion-test-server

.PHONY: test stress tsan clang demo demo-build gallery play bootstrap configure build bench clean

bootstrap:
	@tools/bootstrap

configure: bootstrap
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@scripts/build.sh --preset $(PRESET) -j $(JOBS)

# One line per failing test and the summary (scripts/run_tests.sh).
test: build
	@scripts/run_tests.sh $(PRESET) $(JOBS)

# The roads while every processor is busy (scripts/run_tests.sh --busy): the executable's
# (tests/main, vermilion.*), the in-process ones (suites named ...Road) and the start-up's, whose
# pause and resume reconnect to the test server (StartupTest). They wait for states, so a loaded
# machine changes how long they take, never what they see.
ROADS = Road|^vermilion\.|^StartupTest\.
stress: build
	@scripts/run_tests.sh --busy $(PRESET) $(JOBS) -R '$(ROADS)'

# The threaded modules (network, engine, test server, and the UI toolkit, whose picture is filled
# in bands of rows on several threads) under ThreadSanitizer: only their test binaries are built,
# so a data race fails CI without a second full build.
tsan: bootstrap
	@cmake --preset tsan >/dev/null
	@scripts/build.sh --preset tsan -j $(JOBS)
	@scripts/run_tests.sh tsan $(JOBS)

# The whole tree (libraries, programs, tests and benchmarks) compiled and linked with clang 16,
# warnings as errors, in build/clang; nothing is run. It keeps the code portable beyond GCC, and
# being neither optimised nor sanitized nor carrying debug information it is the cheapest build.
clang: bootstrap
	@cmake --preset clang >/dev/null
	@scripts/build.sh --preset clang -j $(JOBS)

demo-build: configure
	@scripts/build.sh --preset $(PRESET) -j $(JOBS) --target $(DEMO_TARGETS)

demo: demo-build
	@build/$(PRESET)/src/main/vermilion --smoke
	@build/$(PRESET)/src/main/vermilion --content content --screen demo/DemoScreen \
		--script content/scripts/demo_screen.txt $(if $(VERBOSE),--dump 'UIRoot/DemoScreen(Clone)')
	@scripts/demo_login.sh build/$(PRESET)

# A picture of every screen in gallery/index.html, in the release build (the sanitised build
# takes minutes over what the release one does in seconds).
gallery: PRESET = release
gallery: build
	@scripts/gallery.sh build/release gallery

# The client in a window against the sandbox's test server, from the login screen, until the
# window is closed. The release build (only its two executables): the software rasteriser of the
# sanitized dev build takes seconds a frame.
PLAY_PRESET ?= release
play: bootstrap
	@cmake --preset $(PLAY_PRESET) >/dev/null
	@scripts/build.sh build/$(PLAY_PRESET) -j $(JOBS) --target vermilion vermilion-test-server
	@scripts/sandbox.sh --build build/$(PLAY_PRESET) -- --window

bench:
	@$(MAKE) --no-print-directory build PRESET=release
	@for b in build/release/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	@rm -rf build
