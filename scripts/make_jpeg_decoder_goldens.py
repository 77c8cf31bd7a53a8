#!/usr/bin/python3
"""Reference values for the JPEG decoders' tests.

Writes into OUTDIR, for each case, NAME.stream (one frame's codestream) and NAME.expected (the
stored values pydicom, Pillow or the DCMTK tools give, in the decoders' output layout: 16-bit
values little-endian, JPEG 2000 and lossless colour planar, baseline colour interleaved), and one
line per case in manifest.txt:

    name kind compare columns rows samples bitsAllocated bitsStored signed

kind: j2k, lossless or baseline; compare: exact, close (max |d| <= 2, mean <= 0.5), psnr35,
within2, shift2 (our values times 4 are the expected), refused (no expected file).
A case whose tool or file is missing is left out (the tests then skip it); the script never fails.
"""
import io
import os
import shutil
import subprocess
import sys
import tempfile

lines = []


def note(msg):
    print("make_jpeg_decoder_goldens:", msg, file=sys.stderr)


try:
    import numpy as np
    import pydicom
    from pydicom.data import get_testdata_file
    from pydicom.encaps import generate_pixel_data_frame
    HAVE_PYDICOM = True
except Exception as e:  # pragma: no cover
    HAVE_PYDICOM = False
    note("pydicom or numpy missing: %s" % e)

try:
    from PIL import Image
except Exception:
    Image = None


def first_frame(ds):
    frames = int(getattr(ds, "NumberOfFrames", 1) or 1)
    return next(generate_pixel_data_frame(ds.PixelData, frames))


def add(out, name, kind, compare, stream, expected, cols, rows, spp, ba, bs, signed):
    with open(os.path.join(out, name + ".stream"), "wb") as f:
        f.write(stream)
    if expected is not None:
        with open(os.path.join(out, name + ".expected"), "wb") as f:
            f.write(expected)
    lines.append("%s %s %s %d %d %d %d %d %d" % (name, kind, compare, cols, rows, spp, ba, bs, 1 if signed else 0))


def stored_bytes(arr, ds, planar):
    arr = np.asarray(arr)
    if arr.ndim == 3 and planar:
        arr = arr.transpose(2, 0, 1)
    if ds.BitsAllocated <= 8:
        return arr.astype(np.uint8).tobytes()
    return arr.astype(np.int64).astype(np.uint16).astype("<u2").tobytes()


def dataset_case(out, name, kind, compare, path, planar, expected_from=None):
    try:
        ds = pydicom.dcmread(path)
        stream = first_frame(ds)
        spec = (ds.Columns, ds.Rows, ds.SamplesPerPixel, ds.BitsAllocated, ds.BitsStored, ds.PixelRepresentation == 1)
        expected = None
        if compare != "refused":
            src = pydicom.dcmread(expected_from) if expected_from else ds
            expected = stored_bytes(src.pixel_array, ds, planar)
        add(out, name, kind, compare, stream, expected, *spec)
        return stream, ds
    except Exception as e:
        note("%s left out: %s" % (name, e))
        return None, None


def run(args):
    try:
        subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return True
    except Exception as e:
        note("%s failed: %s" % (args[0], e))
        return False


def dc_only_jpeg(blocks, interval, rows_blocks, cols_blocks):
    """A grey baseline JPEG whose 8x8 blocks are flat (DC only), with a restart marker after every
    `interval` blocks: an encoder of its own, so restart handling is checked against Pillow."""
    dc_lengths = [2, 3, 3, 3, 3, 3, 4, 5, 6, 7, 8, 9]
    dc_counts = [0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0]
    codes, code, k = {}, 0, 0
    for length in range(1, 17):
        for _ in range(dc_counts[length - 1]):
            codes[k] = (code, length)
            code += 1
            k += 1
        code <<= 1
    q = [1] * 64
    out = bytearray(b"\xff\xd8")
    out += b"\xff\xdb" + (67).to_bytes(2, "big") + b"\x00" + bytes(q)
    out += b"\xff\xc0" + (11).to_bytes(2, "big") + bytes([8]) + (rows_blocks * 8).to_bytes(2, "big")
    out += (cols_blocks * 8).to_bytes(2, "big") + bytes([1, 1, 0x11, 0])
    out += b"\xff\xc4" + (2 + 17 + 12).to_bytes(2, "big") + b"\x00" + bytes(dc_counts) + bytes(range(12))
    out += b"\xff\xc4" + (2 + 17 + 1).to_bytes(2, "big") + b"\x10" + bytes([1] + [0] * 15) + b"\x00"
    if interval:
        out += b"\xff\xdd" + (4).to_bytes(2, "big") + interval.to_bytes(2, "big")
    out += b"\xff\xda" + (8).to_bytes(2, "big") + bytes([1, 1, 0, 0, 63, 0])
    bits, data, pred, rst = [], bytearray(), 0, 0

    def flush():
        while len(bits) % 8:
            bits.append(1)
        for i in range(0, len(bits), 8):
            b = int("".join(map(str, bits[i:i + 8])), 2)
            data.append(b)
            if b == 0xFF:
                data.append(0)
        bits.clear()

    for i, value in enumerate(blocks):
        if interval and i and i % interval == 0:
            flush()
            data.extend([0xFF, 0xD0 + (rst & 7)])
            rst += 1
            pred = 0
        dc = (value - 128) * 8
        diff = dc - pred
        pred = dc
        size = 0 if diff == 0 else abs(diff).bit_length()
        c, l = codes[size]
        bits.extend(int(x) for x in format(c, "0%db" % l))
        if size:
            v = diff if diff > 0 else diff + (1 << size) - 1
            bits.extend(int(x) for x in format(v, "0%db" % size))
        bits.extend([0])  # end of block: the AC table's one code, length 1
    flush()
    return bytes(out + data + b"\xff\xd9")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "jpeg_goldens"
    os.makedirs(out, exist_ok=True)
    if not HAVE_PYDICOM:
        open(os.path.join(out, "manifest.txt"), "w").close()
        return
    tf = lambda n: get_testdata_file(n + ".dcm")
    tmp = tempfile.mkdtemp()
    try:
        # JPEG 2000: pydicom's values (it sign-extends a signed data set's stored bits).
        for n in ["MR_small_jp2klossless", "JPEG2000", "693_J2KI", "J2K_pixelrep_mismatch", "GDCMJ2K_TextGBR"]:
            stream, ds = dataset_case(out, n, "j2k", "exact", tf(n), planar=True)
            if n == "GDCMJ2K_TextGBR" and stream is not None:
                # The same image as a raw codestream, without its JP2 boxes.
                start = stream.find(b"\xff\x4f\xff\x51")
                add(out, n + "_raw", "j2k", "exact", stream[start:],
                    open(os.path.join(out, n + ".expected"), "rb").read(),
                    ds.Columns, ds.Rows, ds.SamplesPerPixel, ds.BitsAllocated, ds.BitsStored, False)
        dataset_case(out, "JPEG2000-embedded-sequence-delimiter", "j2k", "refused",
                     tf("JPEG2000-embedded-sequence-delimiter"), planar=True)

        # Lossless JPEG: DCMTK's encoder on MR_small, every predictor, checked against the source.
        mr = tf("MR_small")
        if shutil.which("dcmcjpeg"):
            for label, opts in [("e1", ["+e1"])] + [("sv%d" % s, ["+el", "+sv", str(s)]) for s in range(1, 8)]:
                target = os.path.join(tmp, "mr_%s.dcm" % label)
                if run(["dcmcjpeg"] + opts + [mr, target]):
                    dataset_case(out, "MR_small_lossless_" + label, "lossless", "exact", target, planar=True,
                                 expected_from=mr)
            target = os.path.join(tmp, "mr_pt2.dcm")
            back = os.path.join(tmp, "mr_pt2_back.dcm")
            if run(["dcmcjpeg", "+el", "+sv", "1", "+pt", "2", mr, target]) and shutil.which("dcmdjpeg") and \
                    run(["dcmdjpeg", target, back]):
                dataset_case(out, "MR_small_lossless_pt2", "lossless", "shift2", target, planar=True,
                             expected_from=back)
            # Baseline grey, 512 x 512: image_dfl inflated, then DCMTK's baseline encoder.
            plain = os.path.join(tmp, "dfl_plain.dcm")
            jpeg = os.path.join(tmp, "dfl_jpeg.dcm")
            if Image and shutil.which("dcmconv") and run(["dcmconv", "+te", tf("image_dfl"), plain]) and \
                    run(["dcmcjpeg", "+eb", plain, jpeg]):
                baseline_case(out, "image_dfl_baseline", "close", jpeg)
            # 12 stored bits: the lossless stream has a precision of 12 and comes back as 16-bit samples.
            try:
                ds = pydicom.dcmread(mr)
                ds.PixelData = (ds.pixel_array.astype(np.int32) & 0xFFF).astype("<u2").tobytes()
                ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 12, 11, 0
                plain12 = os.path.join(tmp, "mr12.dcm")
                ds.save_as(plain12)
                # DCMTK's 12-bit encoder does not round-trip exactly (its own decoder and GDCM
                # agree on values 127 below the source), so the reference is dcmdjpeg's decode.
                target = os.path.join(tmp, "mr12_lossless.dcm")
                back12 = os.path.join(tmp, "mr12_back.dcm")
                if run(["dcmcjpeg", "+pl", "+e1", "+bt", plain12, target]) and run(["dcmdjpeg", target, back12]):
                    dataset_case(out, "MR_small_12bit_lossless", "lossless", "exact", target, planar=True,
                                 expected_from=back12)
            except Exception as e:
                note("MR_small_12bit_lossless left out: %s" % e)
            # The 8-bit extended process (SOF1) decodes as baseline does.
            extended = os.path.join(tmp, "dfl_ext.dcm")
            if Image and os.path.exists(plain) and run(["dcmcjpeg", "+ee", plain, extended]):
                baseline_case(out, "image_dfl_extended8", "close", extended)
        lossless_rgb = tf("SC_rgb_jpeg_gdcm")
        dataset_case(out, "SC_rgb_jpeg_gdcm", "lossless", "exact", lossless_rgb, planar=True)

        # Baseline colour: Pillow's (libjpeg's) decode of the same codestream.
        if Image:
            for n in ["SC_rgb_dcmtk_+eb+cr", "SC_rgb_dcmtk_+eb+cy+n1", "SC_rgb_dcmtk_+eb+cy+n2",
                      "SC_rgb_dcmtk_+eb+cy+np", "SC_rgb_dcmtk_+eb+cy+s2", "SC_rgb_dcmtk_+eb+cy+s4",
                      "SC_rgb_jpeg_dcmtk", "SC_rgb_small_odd_jpeg"]:
                baseline_case(out, n, "psnr35", tf(n))
            for n in ["SC_jpeg_no_color_transform", "SC_jpeg_no_color_transform_2"]:
                baseline_case(out, n, "within2", tf(n))
            dataset_case(out, "JPGExtended", "baseline", "refused", tf("JPGExtended"), planar=False)

            # Made here: 4:2:0 colour of 17 x 9, a progressive stream, restart markers.
            yy, xx = np.mgrid[0:9, 0:17]
            rgb = np.stack([xx * 15, yy * 28, 255 - xx * 7 - yy * 9], axis=2).astype(np.uint8)
            buf = io.BytesIO()
            Image.fromarray(rgb).save(buf, "JPEG", quality=95, subsampling=2)
            stream_case(out, "rgb_17x9_420", "psnr35", buf.getvalue(), 3)
            grey = ((xx * 13 + yy * 21) % 256).astype(np.uint8)
            buf = io.BytesIO()
            Image.fromarray(np.tile(grey, (4, 4))).save(buf, "JPEG", quality=90, progressive=True)
            add(out, "grey_progressive", "baseline", "refused", buf.getvalue(), None, 68, 36, 1, 8, 8, False)
            rgba = np.concatenate([rgb, np.full((9, 17, 1), 200, np.uint8)], axis=2)
            buf = io.BytesIO()
            Image.fromarray(rgba, "RGBA").save(buf, "JPEG2000", no_jp2=True)
            add(out, "rgba_j2k", "j2k", "refused", buf.getvalue(), None, 17, 9, 3, 8, 8, False)
            values = [(37 * i + 11) % 256 for i in range(4 * 8)]
            for interval in (0, 1, 3):
                stream_case(out, "grey_restart_%d" % interval, "within2", dc_only_jpeg(values, interval, 4, 8), 1)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
        with open(os.path.join(out, "manifest.txt"), "w") as f:
            f.write("\n".join(lines) + ("\n" if lines else ""))


def baseline_case(out, name, compare, path):
    try:
        ds = pydicom.dcmread(path)
        stream = first_frame(ds)
        stream_case(out, name, compare, stream, ds.SamplesPerPixel)
    except Exception as e:
        note("%s left out: %s" % (name, e))


def stream_case(out, name, compare, stream, samples):
    im = Image.open(io.BytesIO(stream))
    im.load()
    arr = np.asarray(im)
    rows, cols = arr.shape[0], arr.shape[1]
    add(out, name, "baseline", compare, stream, arr.astype(np.uint8).tobytes(), cols, rows, samples, 8, 8, False)


if __name__ == "__main__":
    try:
        main()
    except Exception as e:  # what was made before stays; the tests skip the rest
        note("stopped early: %s" % e)
