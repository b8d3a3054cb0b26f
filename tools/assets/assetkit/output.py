"""Writing generated files: fixed encoder settings and no timestamps, so the same tables always
give the same bytes; a file whose bytes did not change is left untouched."""

import io
import os
import tempfile


class MissingTool(Exception):
    """A font or a program the generator needs is not installed; the message says which Debian
    package brings it. An ordinary exception, so a worker process hands it back to the generator
    (which stops at once) rather than dying with it."""


def write_bytes(path, data):
    """Writes data to path through a temporary file and a rename, so an interrupted run never
    leaves a half-written asset; returns True when the file changed."""
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return False
    folder = os.path.dirname(path)
    os.makedirs(folder, exist_ok=True)
    fd, tmp = tempfile.mkstemp(dir=folder, prefix=".tmp-")
    try:
        with os.fdopen(fd, "wb") as f:
            f.write(data)
        os.chmod(tmp, 0o644)
        os.replace(tmp, path)
    except BaseException:
        if os.path.exists(tmp):
            os.unlink(tmp)
        raise
    return True


def png_bytes(picture):
    """RGBA PNG, zlib level 9, no optimiser pass, no text or time chunks."""
    buffer = io.BytesIO()
    picture.convert("RGBA").save(buffer, "PNG", compress_level=9, optimize=False)
    return buffer.getvalue()


def jpeg_bytes(picture, quality=90):
    """Baseline JPEG without EXIF, 4:4:4 chroma so captions on backgrounds stay crisp."""
    buffer = io.BytesIO()
    picture.convert("RGB").save(
        buffer, "JPEG", quality=quality, subsampling=0, optimize=False, progressive=False
    )
    return buffer.getvalue()


def image_bytes(picture, name):
    if name.lower().endswith((".jpg", ".jpeg")):
        return jpeg_bytes(picture)
    if name.lower().endswith(".png"):
        return png_bytes(picture)
    raise ValueError("no image encoder for %s" % name)
