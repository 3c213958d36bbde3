#!/usr/bin/env python3
"""Makes the inputs that fuzzing begins with out of what gst-rtsp-server says and sends.

    RTSP_SERVER=build/debug/tests/servers/rtsp_server fuzz/make_seeds.py

Plays one short clip of each payload format, over the RTSP connection, and writes the answers, packets and descriptions
into fuzz/seeds/ in the form that each target reads. A few inputs are written by hand. `support/Input.hpp` tells how
numbers stand in an input.
"""

import base64
import os
import pathlib
import re
import socket
import subprocess
import tempfile

SEEDS = pathlib.Path(__file__).parent / "seeds"
PATIENCE = 30
MOST_PACKETS = 16

VIDEO = "videotestsrc num-buffers=6 pattern=ball ! video/x-raw,width=64,height=48,framerate=25/1"
H264 = VIDEO + " ! x264enc speed-preset=ultrafast bframes=1 key-int-max=3 ! rtph264pay name={pay} pt={pt}"
SPEECH = "audiotestsrc num-buffers=8 samplesperbuffer=160 ! audio/x-raw,rate=8000,channels=1"
MUSIC = "audiotestsrc num-buffers=8 samplesperbuffer=1024 ! audio/x-raw,rate=44100,channels=1"

CLIPS = {
    "h264": "( " + H264.format(pay="pay0", pt=96) + " config-interval=1 )",
    "h264_fragments": "( " + H264.format(pay="pay0", pt=96) + " mtu=120 )",
    "h264_aggregates": "( " + H264.format(pay="pay0", pt=96) + " aggregate-mode=max-stap )",
    "visual": "( filesrc location={visual} ! qtdemux ! video/mpeg ! rtpmp4vpay name=pay0 pt=96 mtu=200 )",
    "latm": "( " + MUSIC + " ! avenc_aac bitrate=16000 ! rtpmp4apay name=pay0 pt=97 )",
    "generic": "( " + MUSIC + " ! avenc_aac bitrate=16000 ! rtpmp4gpay pt=97 ! capssetter name=pay0 "
               "caps=application/x-rtp,encoding-name=mpeg4-generic )",
    "amr": "( " + SPEECH + " ! amrnbenc ! rtpamrpay name=pay0 pt=97 )",
    "both": "( " + H264.format(pay="pay0", pt=96) + " " + SPEECH + " ! amrnbenc ! rtpamrpay name=pay1 pt=97 )",
}


class Capture:
    """A short dialogue with a server. All requests are those of the library, as far as the answers depend on them."""

    def __init__(self, url):
        address = re.match(r"rtsp://([^:]+):(\d+)/", url)
        self.socket = socket.create_connection((address[1], int(address[2])), PATIENCE)
        self.buffer = b""
        self.answers = []
        self.frames = []
        self.cseq = 0
        self.describe = self.ask("DESCRIBE", url, "Accept: application/sdp")
        self.sdp = self.describe.split(b"\r\n\r\n", 1)[1]
        base = self.header(self.describe, "Content-Base") or url + "/"
        controls = re.findall(r"^a=control:(.*?)\r?$", self.sdp.decode().split("m=", 1)[1], re.M)
        session = ""
        for track, control in enumerate(controls):
            setup = self.ask("SETUP", base + control, *([f"Session: {session}"] if session else []),
                             f"Transport: RTP/AVP/TCP;unicast;interleaved={2 * track}-{2 * track + 1}")
            session = self.header(setup, "Session").split(";")[0]
        self.ask("PLAY", url, f"Session: {session}", "Range: npt=0.000000-")
        self.read_media()
        self.ask("TEARDOWN", url, f"Session: {session}")
        self.socket.close()

    @staticmethod
    def header(answer, name):
        found = re.search(rf"^{name}: *(.*?)\r?$", answer.split(b"\r\n\r\n")[0].decode(), re.M | re.I)
        return found[1] if found else ""

    def need(self, size):
        while len(self.buffer) < size:
            data = self.socket.recv(65536)
            if not data:
                raise EOFError
            self.buffer += data

    def take(self, size):
        self.need(size)
        taken, self.buffer = self.buffer[:size], self.buffer[size:]
        return taken

    def take_frame(self):
        head = self.take(4)
        self.frames.append((head[1], self.take(int.from_bytes(head[2:], "big"))))

    def ask(self, method, url, *lines):
        self.cseq += 1
        request = [f"{method} {url} RTSP/1.0", f"CSeq: {self.cseq}", "User-Agent: seeds", *lines, "", ""]
        self.socket.sendall("\r\n".join(request).encode())
        self.need(1)
        while self.buffer[:1] == b"$":
            self.take_frame()
            self.need(1)
        while b"\r\n\r\n" not in self.buffer:
            self.need(len(self.buffer) + 1)
        head = self.take(self.buffer.index(b"\r\n\r\n") + 4)
        answer = head + self.take(int(self.header(head, "Content-Length") or 0))
        assert answer.startswith(b"RTSP/1.0 200"), answer
        self.answers.append(answer)
        return answer

    def read_media(self):
        """Up to the end of the clip, which the server tells with BYE, or as many as are used."""
        while len(self.frames) < 8 * MOST_PACKETS and not any(b"\x81\xcb" in data for c, data in self.frames if c % 2):
            self.take_frame()


def capture(launch):
    server = subprocess.Popen([os.environ["RTSP_SERVER"], "--tcp-only", "--launch", launch], stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE, text=True)
    try:
        return Capture(server.stdout.readline().strip())
    finally:
        server.stdin.close()
        server.wait(PATIENCE)
        server.stdout.close()


def chunk(data):
    return len(data).to_bytes(2, "big") + data


def write(target, name, data):
    folder = SEEDS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


def payload(packet):
    begin = 12 + 4 * (packet[0] & 15)
    if packet[0] & 0x10:
        begin += 4 * (int.from_bytes(packet[begin + 2:begin + 4], "big") + 1)
    return packet[begin:]


def arrivals(packets):
    """The packets of one track for a depacketizer, as ReadArrivals takes them."""
    out = b"\0\0"
    last = packets[0][4:8]
    for packet in packets:
        flags = packet[1] >> 7 | 4 | (8 if packet[4:8] != last else 0)
        last = packet[4:8]
        out += bytes([flags]) + packet[2:4] + chunk(payload(packet))
    return out


def track(take, channel):
    return [data for of, data in take.frames if of == channel][:MOST_PACKETS]


# Flags of the session.
MODERN = 8
PASSWORD = 16


# Steps of the session's story.
def piece(data):
    return b"\x09" + chunk(data)


def frame(channel, data):
    return bytes([8, channel]) + chunk(data)


def datagram(index, data):
    return bytes([5, index]) + chunk(data)


def act(number, *more):
    return bytes([0, number, *more])


PUMP = act(15)
OK = b"RTSP/1.0 200 OK\r\nCSeq: %d\r\n%s\r\n"
RTP_INFO = b"RTP-Info: url=rtsp://127.0.0.1/clip/stream=0;seq=1;rtptime=1\r\n"


def write_sessions(name, take):
    *start, teardown = take.answers
    frames = [entry for entry in take.frames if len(entry[1]) <= 1500][:MOST_PACKETS]
    played = b"".join(piece(answer) for answer in start) + act(0, 0)
    media = b"".join(frame(*entry) + (PUMP if index % 4 == 3 else b"") for index, entry in enumerate(frames))
    for buffering in (0, 1):
        write("session", f"{name}_tcp{buffering}",
              bytes([1 | buffering << 1]) + played + media + PUMP + piece(teardown) + act(7))
    write("session", f"{name}_modern", bytes([1 | MODERN]) + played + media + PUMP + piece(teardown) + act(7))
    answered = len(take.answers)
    controlled = (piece(OK % (answered, b"")) + act(3) + piece(OK % (answered + 1, RTP_INFO)) + act(4) +
                  piece(OK % (answered + 2, b"")) + piece(OK % (answered + 3, RTP_INFO + b"Range: npt=5-\r\n")) +
                  act(5, 5) + b"".join(frame(*entry) for entry in frames[:4]) + PUMP +
                  piece(OK % (answered + 4, b"")) + act(6))
    write("session", f"{name}_control", b"\x01" + played + media[:2000] + controlled)
    udp = [re.sub(rb"Transport: [^\r]*", b"Transport: RTP/AVP;unicast;server_port=6970-6971;source=127.0.0.1", answer)
           for answer in start]
    datagrams = b"".join(datagram(*entry) + (PUMP if index % 4 == 3 else b"") for index, entry in enumerate(frames))
    refusals = b"".join(bytes([10, call, error]) for call, error in ((1, 4), (0, 5), (3, 7), (5, 0), (6, 1), (6, 0)))
    write("session", f"{name}_refused", b"\x00" + refusals + b"\x0b\x10" + b"".join(piece(a) for a in udp) + act(0, 0) +
          datagrams[:1000] + refusals + PUMP)
    write("session", f"{name}_udp",
          b"\x00" + b"".join(piece(answer) for answer in udp) + act(0, 0) + datagrams + b"\x04\xff" + PUMP + act(7))


def write_pipelined_and_switched(take):
    describe, *start, _ = take.answers
    offered = describe.replace(b"\r\n", b"\r\nSupported: 3gpp-pipelined, 3gpp-switch-req-sdp\r\n", 1)
    answered = len(take.answers)
    pieces = piece(offered) + b"".join(piece(answer) for answer in start)
    frames = b"".join(frame(*entry) for entry in take.frames[:8])
    write("session", "pipelined", b"\x01" + pieces + act(0, 0) + frames + PUMP)
    write("session", "pipelined_modern", bytes([1 | MODERN | PASSWORD]) + pieces + act(0, 0) + frames + PUMP)
    for name, sdp in (("switched", take.sdp), ("switched_kind", take.sdp.replace(b"m=video", b"m=movie")),
                      ("switched_count", take.sdp.split(b"m=audio")[0])):
        switched = OK % (answered, RTP_INFO + b"Content-Length: %d\r\n" % len(sdp)) + sdp
        teardown = OK % (answered + 1, b"Connection: close\r\n")
        again = piece(teardown) + b"\x02" + pieces
        write("session", name, b"\x01" + pieces + act(0, 0) + frames + PUMP + piece(switched) + again + act(1) + frames +
              PUMP)


def write_endings(take):
    *start, teardown = take.answers
    played = b"\x01" + b"".join(piece(answer) for answer in start) + act(0, 0)
    answered = len(take.answers)
    closing = piece(OK % (answered, b"Connection: close\r\n"))
    frames = b"".join(frame(*entry) for entry in take.frames[:8])
    report = next(data for channel, data in take.frames if channel % 2)
    # What is refused: the new connection, the report.
    write("session", "unreachable", played + closing + bytes([10, 1, 3]) + act(1))
    write("session", "unreported", played + frames + frame(1, report) + bytes([10, 6, 9]) + PUMP + PUMP)
    write("session", "silent", played[:1] + b"".join(piece(answer) for answer in start[:-1]) + b"\x0c" + act(0, 0))
    write("session", "takes_nothing", b"\x01\x0b\x00" + played[1:])
    trickle = b"".join(piece(start[0][at:at + 1]) + b"\x01" for at in range(40))
    write("session", "trickle", b"\x01" + trickle + b"\x0c" + act(0, 0))
    write("session", "resumed_without_info", played + piece(OK % (answered, b"")) + act(3) +
          piece(OK % (answered + 1, b"")) + act(4))
    write("session", "one_by_one", b"\x00" + played[1:] + bytes([10, 5, 8]) * 3 +
          b"".join(datagram(*entry) for entry in take.frames[:8]) + PUMP)


def write_messages(name, take):
    for sizes in (b"\0", b"\x01\x07", b"\x03\x40\x01\xff"):
        write("messages", f"{name}_{sizes[0]}", sizes + b"".join(take.answers[:3]) + b"".join(
            b"$" + bytes([channel]) + chunk(data) for channel, data in take.frames[:3]) + b"".join(take.answers[3:]))


def write_reception(name, take):
    frames = take.frames[:MOST_PACKETS]
    write("interleaved", name, b"\x00\x03\x40\x01\xff" + b"".join(bytes([c]) + chunk(data) for c, data in frames))
    write("stack", name, b"\0" + b"".join(
        (b"\x08\x01" if channel % 2 else b"\x00\x01") + chunk(data) + b"\x09\x0a\x20" for channel, data in frames))


def samples(take):
    """The access units of a track of H.264 without fragments, their units with lengths of four bytes in front."""
    units = {}
    for packet in track(take, 0):
        units.setdefault(packet[4:8], []).append(len(payload(packet)).to_bytes(4, "big") + payload(packet))
    return [b"".join(unit) for unit in units.values()]


def fmtp(take, name):
    found = re.search(rf"[; ]{name}=([^;\r\n]*)".encode(), take.sdp)
    return found[1] if found else b""


def write_depacketizers(takes):
    for name in ("h264", "h264_fragments", "h264_aggregates"):
        write("h264", name, b"\0\0" + arrivals(track(takes[name], 0)))
        sps, pps = fmtp(takes[name], "sprop-parameter-sets").split(b",")
        write("parameter_sets", name + "_text", b"\x01" + chunk(sps) + pps)
        write("parameter_sets", name + "_bytes", b"\0" + chunk(base64.b64decode(sps)) + base64.b64decode(pps))
    for index, sample in enumerate(samples(takes["h264"])):
        write("avc_access", f"h264_{index}", b"\0" + sample)
    write("mp4v_es", "visual", b"\0" + arrivals(track(takes["visual"], 0)))
    write("visual_config", "visual", b"\0" + bytes.fromhex(fmtp(takes["visual"], "config").decode()))
    write("latm", "latm", arrivals(track(takes["latm"], 0)))
    write("amr", "amr", arrivals(track(takes["amr"], 0)))
    parameters = re.search(rb"a=fmtp:\d+ ([^\r\n]*)", takes["generic"].sdp)[1]
    write("mpeg4_generic", "generic", b"\0" + chunk(parameters) + b"\0" + arrivals(track(takes["generic"], 0)))
    encrypted = parameters + b";ismarypselectiveencryption=1;isamcrypivlength=2;ismacrypkeyindicatorlength=1"
    for mode in (b";mode=mpeg4-video", b""):
        write("enc_mpeg4_generic", "generic" + mode[6:].decode(),
              b"\0" + chunk(encrypted + mode) + b"\0" + arrivals(track(takes["generic"], 0)))


def write_headers(name, take):
    answers = take.answers
    setups, play = answers[1:-2], answers[-2]
    transports = [Capture.header(answer, "Transport").encode() for answer in setups]
    write("headers", name, b"\0" + chunk(Capture.header(setups[0], "Session").encode()) + chunk(transports[0]) +
          chunk(transports[-1]) + chunk(Capture.header(play, "RTP-Info").encode()) +
          chunk(Capture.header(play, "Range").encode()) + b"\x01")


def write_by_hand():
    for index, url in enumerate(("rtsp://user:secret@192.0.2.1:8554/clip?a=b#c", "rtsp://192.0.2.1/clip", "192.0.2.1:554",
                                 "rtsp:////x//y", "rtsp://a@b@c:1:2/", "", "//", "rtsp://:80@/")):
        write("url", f"url{index}", url.encode())
    write("headers", "everything", b"\0" + b"".join(map(chunk, (
        b"12345678;timeout=60", b"RTP/AVP/TCP;unicast;interleaved=0-1;ssrc=1A2B3C4D;mode=\"PLAY\"",
        b"RTP/AVP;unicast;client_port=5000-5001;server_port=6970-6971-9;source=192.0.2.1;ssrc= ff",
        b"url=rtsp://h/trackID=1;seq=70000;rtptime=4294967297,url=trackID=2,url=rtsp://h/trackID=2;rtptime=9",
        b"npt=12.5-99.123456789;time=19970123T143720Z"))) + b"\x00")
    write("headers", "odd", b"\0" + b"".join(map(chunk, (
        b";x", b"interleaved=255-256;server_port=-;source=;ssrc=", b"server_port=70000;source=::1",
        b"/;seq=,/trackID=1;seq;rtptime=-1,,,", b"npt=now-;npt=-5"))) + b"\x01")
    # Flag, then what the target writes itself is drawn from these.
    write("headers", "obeyed", bytes(range(1, 200)))
    # Flag, then a value of any of the three headers.
    for index, value in enumerate((
            b"RTP/AVP;unicast;client_port=5000-5001;server_port=6970-6971-9;source=192.0.2.1;ssrc= 1A2B3C4D;mode=\"PLAY\"",
            b"RTP/AVP/TCP;unicast; interleaved=0-1 ;ssrc=zz;server_port=-;source=",
            b"url=rtsp://h/clip/trackID=1;seq=70000;rtptime=4294967297, url=trackID=2;seq=5,,url=/;rtptime=-1,",
            b"npt=12.5-99.123456789;time=19970123T143720Z", b" npt = now- ", b"clock=19961108T143720.25Z-;npt=-5")):
        write("track_headers", f"value{index}", b"\0" + value)
    write("track_headers", "written", bytes(range(1, 120)))
    write("sdp", "everything", b"v=0\r\no=- 1 2 IN IP4 192.0.2.1\r\ns=Everything\r\ni=Of it\r\nc=IN IP4 0.0.0.0\r\n"
          b"b=AS:500\r\nt=0 0\r\na=range:npt= 0- 60.5\r\na=control:*\r\nm=video 0 RTP/AVP 96 97\r\nc=IN IP4 192.0.2.9\r\n"
          b"a=rtpmap:96 H264/90000\r\na=fmtp:96 packetization-mode=1;sprop-parameter-sets=Z0IAHg==,aM4=\r\n"
          b"a=framesize: 96 176- 144\r\na=control:trackID=1\r\nm=audio 0 RTP/AVP 97\r\na=rtpmap:97 mpeg4-generic/44100/2"
          b"\r\na=fmtp:97 mode=AAC-hbr; sizelength=13; indexlength=3; indexdeltalength=3; config=1210\r\na=range:clock=1-"
          b"\r\na=recvonly\r\nv=0\r\n")
    write("sdp", "lines", b"v=0\n\n\rs=\n\r\nm=a\rm=b c\nx=\na=\na=rtpmap\na=framesize:\na=range:npt=\n")
    write("visual_config", "written", bytes(range(1, 120)))
    write("stack", "order", b"\x01\xff\xf0\xff\xff\xff\x00\x00\xa0" + bytes([0, 1, 2, 0, 3, 9, 0, 1] * 8))
    write("stack", "settling", b"\x03\x03\x01" + bytes(range(200, 230)))
    write("h264", "written", b"\x01\xff\xf0" + bytes([0, 0x65, 3, 1, 2, 3, 1, 0x67, 2, 1, 2, 2, 3, 9, 0x65, 8] * 4) +
          bytes(40))
    # Flag, then a recovery point behind another message, and two slices of an intra picture.
    announced = b"\0\2" + b"\0\1\2\0\3\0\0\0" + b"\1\0\1\xc4"
    write("avc_access", "announced", b"\1" + announced + b"\1\1\7\2\x80\x84" + b"\1\0\0\0\0\x63\7\1\x84")
    write("avc_access", "second_field", b"\1" + announced + b"\1\1\2\0" + b"\1\1\5\0")
    for name, message in (("later", b"\0\1\x44"), ("empty", b"\0\0")):
        write("avc_access", name, b"\1" + b"\0\1\1" + message + b"\1\1\2\0")
    write("avc_access", "refresh", b"\1" + b"\2\7\3\0\0\1" + b"\2\5\2\x88\x84")
    write("mp4v_es", "written", b"\x01\x00\x10" + bytes([4, 9, 0, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9] * 4))
    write("mpeg4_generic", "joined", b"\x02\x0c\x03\x03\x00\x00\x00\x00" + bytes(range(1, 60)))
    write("mpeg4_generic", "fields", b"\x02\x09\x05\x04\x07\x21\x03\x01" + bytes(range(1, 90)))
    write("mpeg4_generic", "fragments", b"\x03\x0c\x03\x03\x00\x00\x00\x00\x07" + bytes(range(1, 60)))
    write("mpeg4_generic", "widths", b"\x01\x0c\x03\x03\x07\x07\x02\x01\x04\x00\x00\x10" + bytes(
        [1, 0, 12, 0, 32, 0, 0x18, 0, 0x20, 1, 2, 3, 4, 5, 6, 7]))
    write("enc_mpeg4_generic", "written", b"\x01\x00\x0c\x03\x03\x00\x00\x00\x00\x01\x04\x01" + bytes(range(1, 80)))
    write("messages", "requests", b"\x01\x05OPTIONS * RTSP/1.0\r\nCSeq: 9\r\n\r\nRTSP/1.0 100 Continue\rCSeq: 1\r\r"
          b"RTSP/1.0 200 OK\ncseq:1\n\nSET_PARAMETER rtsp://x RTSP/1.0\r\nCSeq:  4 \r\nContent-Length: 3\r\n\r\nabc"
          b"RTSP/1.0 454 Session Not Found\r\nCSeq: 2\r\n\r\nRTSP/1.0 302\r\nCSeq: 3\r\nContent-Length: 99\r\n\r\n")
    write("messages", "negative_length", b"\x01\x07RTSP/1.0 200 OK\r\nCSeq: 1\r\nContent-Length: -11\r\n\r\n" + bytes(200))
    write("messages", "requests_without_bodies", b"\x02\x05\x01OPTIONS * RTSP/1.0\r\nCSeq: 9\r\n\r\nRTSP/1.0 100 Continue\r"
          b"CSeq: 1\r\rRTSP/1.0 200 OK\ncseq:1\n\nPING x\r\n\r\nRTSP/1.0 454 Session Not Found\r\nCSeq: 2\r\n\r\n")


def make_visual(path):
    subprocess.run(["ffmpeg", "-v", "error", "-f", "lavfi", "-i", "testsrc2=size=64x48:rate=25:duration=0.4", "-c:v",
                    "mpeg4", "-b:v", "60k", str(path)], check=True, timeout=PATIENCE)


def main():
    with tempfile.TemporaryDirectory() as folder:
        visual = pathlib.Path(folder) / "visual.mp4"
        make_visual(visual)
        takes = {name: capture(launch.replace("{visual}", str(visual))) for name, launch in CLIPS.items()}
    for name, take in takes.items():
        write("sdp", name, take.sdp)
        write_sessions(name, take)
        write_messages(name, take)
        write_reception(name, take)
        write_headers(name, take)
    write_depacketizers(takes)
    write_pipelined_and_switched(takes["both"])
    write_endings(takes["amr"])
    write_by_hand()


if __name__ == "__main__":
    main()
