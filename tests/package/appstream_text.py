# Prints an AppStream file's description as plain text, as a package's description carries it:
# paragraphs, list items after "- ", wrapped at 79 columns. Usage: appstream_text.py METAINFO
import re, sys, textwrap, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
out = []
for el in root.find('description'):
    norm = lambda t: re.sub(r'\s+', ' ', ''.join(t.itertext())).strip()
    if el.tag == 'p':
        out.append(textwrap.fill(norm(el), 79))
    elif el.tag in ('ul', 'ol'):
        out.append('\n'.join(textwrap.fill(norm(li), 79, initial_indent='- ', subsequent_indent='  ') for li in el))
print('\n\n'.join(out))
