"""Long calls stop for signals: a handler that raises ends the call with its
exception, Ctrl-C ends it with KeyboardInterrupt, and a handler that returns
lets it finish as if nothing happened. The inputs take several seconds or more
without the signal; with it they end within a few seconds."""

import signal
import subprocess
import sys
import textwrap
import time

import pytest

import tessik

# Several seconds and about half a minute without a signal: 2 MB of Rust
# lines given the c key keep the runtime's error recovery busy all along (a
# grammar without a hand-written lexer), and fingerprinting nested functions
# grows with the square of the nesting (every node is fed to each enclosing
# function's hash).
RUST_AS_C = "fn f() -> i32 { 1 }\n" * 100_000
JS_NESTED = "function f(){" + "function g(){" * 20_000 + "h();" + "}" * 20_001

CALLS = {
    "call_edges": tessik.call_edges,
    "import_sources": lambda key, source: tessik.import_sources(key, source.encode()),
    "function_cfg": lambda key, source: tessik.function_cfg(key, source, "f"),
    "function_fingerprints": lambda key, source: tessik.function_fingerprints(key, source, 0),
}

STOPPED = [
    pytest.param(name, "c", RUST_AS_C, id=f"{name}/rust-as-c") for name in CALLS
] + [
    pytest.param("function_fingerprints", "javascript", JS_NESTED, id="fingerprints/js-nested"),
]

ALARM_SECONDS = 0.3
# Below the seconds the calls take without the alarm, far above the few
# milliseconds the module takes to notice it.
STOPPED_WITHIN_SECONDS = 5


class Alarm(Exception):
    pass


@pytest.fixture
def alarm_handler():
    """Installs `handler` for SIGALRM; after the test the timer is stopped and
    the alarm ignored: under valgrind an alarm raised before the timer stopped
    can arrive later, and the default action would end the test process."""
    def install(handler):
        signal.signal(signal.SIGALRM, handler)

    yield install
    signal.setitimer(signal.ITIMER_REAL, 0)
    signal.signal(signal.SIGALRM, signal.SIG_IGN)


def raise_alarm(signum, frame):
    raise Alarm


@pytest.mark.parametrize("name, key, source", STOPPED)
def test_a_handler_that_raises_stops_the_call(alarm_handler, name, key, source):
    alarm_handler(raise_alarm)
    started = time.monotonic()
    signal.setitimer(signal.ITIMER_REAL, ALARM_SECONDS)
    with pytest.raises(Alarm):
        CALLS[name](key, source)
    assert time.monotonic() - started < STOPPED_WITHIN_SECONDS
    # Nothing of the stopped call is left behind: the module answers as usual.
    assert tessik.import_sources("python", b"import os\n") == ["os"]
    CALLS[name](key, "")


@pytest.mark.parametrize(
    "name, key, source",
    [
        # A parse that takes some tenths of a second.
        pytest.param("call_edges", "c", "fn f() -> i32 { 1 }\n" * 10_000, id="call_edges/c"),
        # A fingerprint walk of nested functions after a short parse.
        pytest.param(
            "function_fingerprints", "javascript",
            "function f(){" + "function g(){" * 2_000 + "h();" + "}" * 2_001,
            id="fingerprints/js-nested",
        ),
    ],
)
def test_a_handler_that_returns_lets_the_call_finish(alarm_handler, name, key, source):
    expected = CALLS[name](key, source)
    caught = []
    alarm_handler(lambda signum, frame: caught.append(signum))
    signal.setitimer(signal.ITIMER_REAL, 0.002, 0.002)
    result = CALLS[name](key, source)
    signal.setitimer(signal.ITIMER_REAL, 0)
    assert caught, "the handler never ran during the call"
    assert [_fields(item) for item in result] == [_fields(item) for item in expected]


def _fields(item):
    return tuple(getattr(item, name) for name in dir(item) if not name.startswith("_"))


def test_a_handler_may_call_the_module_again(alarm_handler):
    inner = []

    def call_again(signum, frame):
        inner.append(tessik.call_edges("lua", "function f() g() end"))
        inner.append(tessik.function_fingerprints("scala", "def f() = 1", 0))
        raise Alarm

    alarm_handler(call_again)
    signal.setitimer(signal.ITIMER_REAL, 0.1)
    with pytest.raises(Alarm):
        tessik.function_fingerprints("javascript", JS_NESTED, 0)
    assert [(e.caller, e.callee) for e in inner[0]] == [("f", "g")]
    assert [f.name for f in inner[1]] == ["f"]


@pytest.mark.parametrize(
    "name, key, source",
    [
        pytest.param("call_edges", "c", RUST_AS_C, id="long-parse"),
        pytest.param("function_fingerprints", "javascript", JS_NESTED, id="nested-functions"),
    ],
)
def test_ctrl_c_stops_a_long_call_with_keyboard_interrupt(tmp_path, name, key, source):
    (tmp_path / "source").write_text(source)
    child = subprocess.Popen(
        [sys.executable, "-c", textwrap.dedent(
            """\
            import sys, tessik
            name, key, path = sys.argv[1:]
            source = open(path).read()
            print("calling", flush=True)
            if name == "call_edges":
                tessik.call_edges(key, source)
            else:
                tessik.function_fingerprints(key, source, 0)
            """
        ), name, key, str(tmp_path / "source")],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
    )
    try:
        assert child.stdout.readline() == "calling\n"
        time.sleep(0.5)
        child.send_signal(signal.SIGINT)
        _, err = child.communicate(timeout=STOPPED_WITHIN_SECONDS)
    finally:
        if child.poll() is None:
            child.kill()
            child.wait()
    assert err.rstrip().endswith("KeyboardInterrupt"), err
