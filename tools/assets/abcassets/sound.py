"""Sound mastering: trim, loudness, limits, and MP3 encoding (44.1 kHz mono, 80 kbit/s CBR)."""

import os
import subprocess
import tempfile
import wave

import numpy as np

RATE = 44100
BITRATE = 80
# Loudness of the active part of every sound, as an RMS in dBFS
TARGET_RMS_DB = -17.0
PEAK = 0.89
SILENCE_DB = -45.0


def db(value):
    return 10 ** (value / 20)


def active_rms(x, window=0.05):
    """RMS over the windows that are not silent: a plain stand-in for a loudness meter."""
    n = int(RATE * window)
    frames = len(x) // n
    if frames == 0:
        return float(np.sqrt(np.mean(x ** 2)) + 1e-12)
    blocks = x[: frames * n].reshape(frames, n)
    rms = np.sqrt(np.mean(blocks ** 2, axis=1))
    loud = rms[rms > db(SILENCE_DB) * max(1e-9, rms.max()) / db(-6)]
    return float(np.sqrt(np.mean(loud ** 2))) if len(loud) else float(rms.max())


def trim_start(x):
    """Drops leading silence, keeping one millisecond before the first sound."""
    above = np.nonzero(np.abs(x) > db(SILENCE_DB))[0]
    if len(above) == 0:
        return x
    start = max(0, above[0] - RATE // 1000)
    return x[start:]


def trim_end(x):
    above = np.nonzero(np.abs(x) > db(SILENCE_DB))[0]
    return x[: above[-1] + 1] if len(above) else x


def fade(x, fade_in=0.0, fade_out=0.0):
    x = x.copy()
    if fade_in > 0:
        n = min(len(x), int(RATE * fade_in))
        x[:n] *= np.linspace(0, 1, n)
    if fade_out > 0:
        n = min(len(x), int(RATE * fade_out))
        x[len(x) - n:] *= np.linspace(1, 0, n)
    return x


def master(x, rms_db=TARGET_RMS_DB, peak=PEAK, loop=False):
    """Brings a sound to the common loudness without letting any sample pass the peak."""
    x = np.asarray(x, np.float64)
    if not loop:
        x = fade(trim_end(trim_start(x)), fade_out=0.004)
    gain = db(rms_db) / max(active_rms(x), 1e-9)
    gain = min(gain, peak / max(np.max(np.abs(x)), 1e-9))
    return x * gain


def write_mp3(path, x, max_seconds=None):
    """Encodes 16-bit PCM without dither; the MP3 frames may add a little padding."""
    pcm = np.clip(np.round(x * 32767), -32768, 32767).astype("<i2")
    if max_seconds is not None and len(pcm) / RATE > max_seconds:
        raise ValueError("%s lasts %.3f s, more than %.3f s" % (path, len(pcm) / RATE, max_seconds))
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "in.wav")
        with wave.open(wav, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(pcm.tobytes())
        subprocess.run(["lame", "--quiet", "-m", "m", "--cbr", "-b", str(BITRATE), "-q", "2",
                        "--noreplaygain", wav, path], check=True)


def sox(x, *effects, rate_in=RATE):
    """Runs samples through a sox effects chain (no dither), returning 44.1 kHz samples."""
    cmd = ["sox", "-D", "-t", "raw", "-r", str(rate_in), "-e", "floating-point", "-b", "32",
           "-c", "1", "-", "-t", "raw", "-e", "floating-point", "-b", "32", "-r", str(RATE), "-"]
    cmd += [str(e) for e in effects]
    done = subprocess.run(cmd, input=np.asarray(x, "<f4").tobytes(), capture_output=True,
                          check=True)
    return np.frombuffer(done.stdout, "<f4").astype(np.float64)


def read_wav(path):
    """A 16-bit mono WAV as floats at 44.1 kHz."""
    with wave.open(path, "rb") as w:
        rate = w.getframerate()
        x = np.frombuffer(w.readframes(w.getnframes()), "<i2").astype(np.float64) / 32768
    return sox(x, rate_in=rate) if rate != RATE else x


def fit(x, seconds):
    """Speeds a sound up, keeping its pitch, so that it lasts at most seconds."""
    length = len(x) / RATE
    if length <= seconds:
        return x
    return sox(x, "tempo", "-s", "%.4f" % (length / seconds))
