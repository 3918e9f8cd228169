# Shortcuts for ./dev.sh.
.PHONY: run test bench
run:
	./dev.sh run
test:
	./dev.sh test
bench:
	./dev.sh bench
