"""A game server for the network tests, on code that is not ours: TCP, ws and wss, steered by the bodies it gets.

Usage: peer.py FOLDER [tls]. It writes its ports to FOLDER/ports, and ends with its standard input. For each connection
that ends it adds a line to FOLDER/ended: the number of bodies received and, on web sockets, the close code.
"""
import asyncio
import http
import itertools
import os
import socket
import ssl
import struct
import subprocess
import sys
from pathlib import Path

import websockets

# The ids of the bodies that are orders; the rest of such a body is bytes to put on the stream. Others are echoed.
SEND, SEND_IN_PIECES, SEND_AND_CLOSE, SEND_AND_RESET, STOP_READING, SEND_RAW = range(1, 7)
FOLDER = Path(sys.argv[1])


def pieces(data):
    sizes = itertools.cycle([1, 2, 3, 5, 700, 11, 70000])
    while data:
        size = next(sizes)
        yield data[:size]
        data = data[size:]


class Tcp:
    code = ""

    def __init__(self, reader, writer):
        self.reader, self.writer, self.transport = reader, writer, writer.transport

    async def receive(self):
        (size,) = struct.unpack("<I", await self.reader.readexactly(4))
        return await self.reader.readexactly(size)

    async def send(self, data):
        self.writer.write(data)
        await self.writer.drain()

    send_piece = send

    async def close(self):
        self.writer.close()


class WebSocket:
    def __init__(self, connection):
        self.connection, self.transport = connection, connection.transport

    @property
    def code(self):
        return self.connection.close_code

    async def receive(self):
        frame = await self.connection.recv()
        assert struct.unpack_from("<I", frame)[0] == len(frame) - 4, "one frame to a message"
        return frame[4:]

    async def send(self, data):
        await self.connection.send(data)

    async def send_piece(self, data):
        await self.connection.send([data[:1], data[1:]])
        await self.connection.send("text is dropped")
        await (await self.connection.ping())

    async def close(self):
        await self.connection.close(1001, "bye")


async def obey(link, body):
    order, data = struct.unpack_from("<H", body)[0], body[2:]
    if order == SEND_IN_PIECES:
        for piece in pieces(data):
            await link.send_piece(piece)
            await asyncio.sleep(0.002)
    elif order == SEND_RAW:
        link.transport.write(data)  # On web sockets: bytes of our own making, outside any frame.
    elif order == STOP_READING:
        link.transport.pause_reading()
        await asyncio.Future()
    else:
        await link.send(data if order < STOP_READING else struct.pack("<I", len(body)) + body)
    if order == SEND_AND_CLOSE:
        await link.close()
    if order == SEND_AND_RESET:
        link.transport.get_extra_info("socket").setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        link.transport.abort()


async def serve(link):
    count = 0
    try:
        while True:
            body = await link.receive()
            count += 1
            try:
                await obey(link, body)
            except websockets.ConnectionClosed:
                pass  # Bodies that came before the close are still to be counted.
    except (asyncio.IncompleteReadError, ConnectionError, websockets.ConnectionClosed):
        with open(FOLDER / "ended", "a") as ended:
            print(count, link.code, file=ended)
        link.transport.close()


def tls_context():
    """With a certificate for "localhost" alone, in FOLDER/certificate."""
    subprocess.run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj /CN=localhost "
                   "-addext subjectAltName=DNS:localhost -keyout key -out certificate".split(),
                   cwd=FOLDER, check=True, capture_output=True)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(FOLDER / "certificate", FOLDER / "key")
    return context


async def answer_https(path, _headers):
    if path == "/page":
        return http.HTTPStatus.OK, [], b"page"
    if path.startswith("/to/"):
        return http.HTTPStatus.FOUND, [("Location", path.removeprefix("/to/"))], b""


async def main():
    tcp = await asyncio.start_server(lambda reader, writer: serve(Tcp(reader, writer)), "127.0.0.1", 0)
    web = await websockets.serve(lambda connection: serve(WebSocket(connection)), "127.0.0.1", 0,
                                 max_size=None, max_queue=None, process_request=answer_https,
                                 ssl=tls_context() if "tls" in sys.argv else None)
    silent = socket.create_server(("127.0.0.1", 0))
    full = socket.create_server(("127.0.0.1", 0), backlog=0)
    _fills_the_backlog = socket.create_connection(full.getsockname())
    servers = tcp.sockets[0], web.sockets[0], silent, full
    (FOLDER / "new").write_text(" ".join(str(server.getsockname()[1]) for server in servers))
    (FOLDER / "new").rename(FOLDER / "ports")
    await asyncio.to_thread(sys.stdin.read)
    os._exit(0)


asyncio.run(main())
