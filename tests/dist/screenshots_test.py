"""The metainfo's screenshots are files of the release it describes: every image URL names the
tag v<version> and, after it, a PNG picture of this tree; its newest release is this version.
  screenshots_test.py METAINFO SOURCE_DIR VERSION
"""
import pathlib
import sys
import xml.etree.ElementTree as ET

metainfo, source, version = sys.argv[1], pathlib.Path(sys.argv[2]), sys.argv[3]
root = ET.parse(metainfo).getroot()
faults = []
tag = f"/v{version}/"
images = [i.text.strip() for i in root.iter("image")]
if not images:
    faults.append("no screenshot")
for url in images:
    if tag not in url:
        faults.append(f"{url}: not at the tag v{version}")
        continue
    file = source / url.split(tag, 1)[1]
    if not file.is_file():
        faults.append(f"{url}: no {file.relative_to(source)} in the tree")
    elif file.read_bytes()[:8] != b"\x89PNG\r\n\x1a\n":
        faults.append(f"{url}: {file.relative_to(source)} is not a PNG picture")
releases = [r.get("version") for r in root.iter("release")]
if not releases or releases[0] != version:
    faults.append(f"the newest release is {releases[:1]}, not {version}")
for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
