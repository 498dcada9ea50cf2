#!/usr/bin/env python3
"""Writes the reader's error tone: a short falling beep, 16-bit mono WAV.
   make-error-sound.py OUTPUT.wav"""
import math
import struct
import sys
import wave

RATE = 22050
NOTES = ((880.0, 0.07), (660.0, 0.09))  # Hz, seconds: high then low, "not that"
FADE = 0.008
LEVEL = 0.3 * 32767

samples = []
for frequency, length in NOTES:
    count = int(RATE * length)
    for i in range(count):
        t = i / RATE
        # Short fades at both ends keep the speaker from clicking.
        envelope = min(1.0, t / FADE, (length - t) / FADE)
        samples.append(int(LEVEL * envelope * math.sin(2 * math.pi * frequency * t)))

with wave.open(sys.argv[1], "wb") as out:
    out.setnchannels(1)
    out.setsampwidth(2)
    out.setframerate(RATE)
    out.writeframes(struct.pack("<%dh" % len(samples), *samples))
