"""The page as one zip to upload: web-zip.py ZIP CHANGELOG FOLDER NAME...

The named files of FOLDER at the zip's root, sorted, each with SOURCE_DATE_EPOCH's time (else the
latest date of the Debian changelog CHANGELOG), mode 644 and no extra fields, so the same files
always give the same bytes."""
import email.utils
import os
import re
import sys
import time
import zipfile

zip_path, changelog, folder, names = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
if os.environ.get('SOURCE_DATE_EPOCH'):
    epoch = int(os.environ['SOURCE_DATE_EPOCH'])
else:
    with open(changelog, encoding='utf-8') as f:
        signed = re.search(r'^ -- .*?  (\w{3}, .*)$', f.read(), re.M)
    epoch = int(email.utils.parsedate_to_datetime(signed.group(1)).timestamp())
# A zip's times start in 1980.
stamp = time.gmtime(max(epoch, 315532800))[:6]
with zipfile.ZipFile(zip_path + '.part', 'w', zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    for name in sorted(names):
        info = zipfile.ZipInfo(name, stamp)
        info.compress_type = zipfile.ZIP_DEFLATED
        info.create_system = 3
        info.external_attr = 0o100644 << 16
        with open(os.path.join(folder, name), 'rb') as f:
            z.writestr(info, f.read())
os.replace(zip_path + '.part', zip_path)
