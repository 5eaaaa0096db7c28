# make run   — install what is missing, build everything, start the application
# make test  — install what is missing, build everything, run every test (also
#              the C++ unit tests under the sanitizers)
BUILD ?= build
JOBS ?= $(shell nproc)

# The sanitizer builds: the C++ unit tests with AddressSanitizer and
# UndefinedBehaviorSanitizer, and with ThreadSanitizer the tests of the
# connection pool, the SQL bridge's load and its stop at exit, the router's
# dispatch on its worker pool and its shutdown, and the hand-off to the main
# thread. Line tables are enough for their reports.
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
SANITIZER_CONFIGURE = -G Ninja -DCMAKE_C_FLAGS=-g1 -DCMAKE_CXX_FLAGS=-g1
TSAN_TARGETS = sql_tests core_tests webkit_tests
TSAN_TESTS = PoolTest.*:Load.*:Shutdown.*:RouterDispatch.*:RouterShutdown.*:MainThreadHandoff.*
empty :=
space := $(empty) $(empty)

.PHONY: all setup page host build run test test-format test-unit test-host test-e2e test-sanitize test-asan test-tsan bench clean

all: build

setup:
	bash scripts/setup.sh

page: setup
	npm run build

host: page
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

build: host

run: build
	./$(BUILD)/src/quel_brin

# The page's lint (layers, hooks) and its strict type check.
.PHONY: lint-page
lint-page: setup
	npm run lint
	npm run typecheck

test-format: setup
	bash scripts/format.sh --check

test-unit: page
	npm run test:unit

test-host: host
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-e2e: host
	QB_TESTHOST=$(abspath $(BUILD))/tests/testhost/testhost npm run test:e2e

test-asan: page
	cmake -S . -B $(ASAN_BUILD) $(SANITIZER_CONFIGURE) -DQB_SANITIZE=address,undefined
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target unit_tests
	ASAN_OPTIONS=detect_stack_use_after_return=1:check_initialization_order=1 \
	UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(ASAN_BUILD) -L unit --output-on-failure -j $(JOBS)

test-tsan: setup
	cmake -S . -B $(TSAN_BUILD) $(SANITIZER_CONFIGURE) -DQB_SANITIZE=thread
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target $(TSAN_TARGETS)
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$(abspath tests/tsan.supp) \
	GTEST_FILTER='$(TSAN_TESTS)' \
	  ctest --test-dir $(TSAN_BUILD) -R '^($(subst $(space),|,$(TSAN_TARGETS)))$$' --output-on-failure -j $(JOBS)

test-sanitize: test-asan test-tsan

# One make run, so that the set-up and the page's build happen once; the steps
# run in the order listed, one at a time (the builds use every core themselves).
test: setup test-format lint-page test-unit test-host test-e2e test-sanitize

.NOTPARALLEL:

bench: host
	bash bench/run.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) dist
