# make run   — install what is missing, build everything, start the application
# make test  — install what is missing, build everything, run every test
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all setup page host build run test test-unit test-host test-e2e bench clean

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

test-unit: page
	npm run test:unit

test-host: host
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-e2e: host
	QB_TESTHOST=$(abspath $(BUILD))/tests/testhost/testhost npm run test:e2e

test: setup
	$(MAKE) lint-page
	$(MAKE) test-unit
	$(MAKE) test-host
	$(MAKE) test-e2e

bench: host
	bash bench/run.sh $(BUILD)

clean:
	rm -rf $(BUILD) dist
