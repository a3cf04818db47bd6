"""Simulated quote server for the client's end-to-end tests and demo runs.

Speaks the client's direct transport (length-prefixed frames) and its WAP-gateway
transport (HTTP/1.0), answers with response frames built from local qdml pages, and
can be told to misbehave (see faults.py). Standard library only.
"""
