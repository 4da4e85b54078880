#!/bin/sh
# Writes the two invented site price update files of the sample home into
# sample/siteupdates/: what two sibling planning programs might hand back.
# Windows-1252 text with CR LF line ends, as those programs write it. The
# content is fixed here, so a run reproduces the committed files byte for byte.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/sample/siteupdates"
mkdir -p "$out"

# Lines on standard input become CR LF lines; "\260" in a line is the degree sign (byte B0).
crlf() { sed 's/$/\r/' | sed 's/\\260/\xb0/g'; }

# Two complete sites from a planner that answers into the quotation made for its
# document: parts completed from the catalog by part number, by root part
# number alone, with the planner's own description and price kept (root given),
# with a price of 0 replaced, and one part the catalog does not know.
crlf > "$out/harbor-relay.dav" <<'EOF'
[Header]
CompanyName=Harbor Relay Cooperative
Author=Dana Whitfield
Date=3/14/2025
JobNumber=HR-2291
ProposalNumber=P-77810
FileName=/home/dana/plans/harbor-relay.sdp
FilePath=/home/dana/plans/
Site=North Ridge
App=sitedesign

[Site 001 DAV]
SiteName=North Ridge
SiteNumber=NR-01
ShipToCity=Alder Falls
ShipToStateProvince=OR
ShipToCountry=USA
1=2|each||MD4S59-R||
2=180|feet|HCF12-P
3=4|each||KF12NMS-S|N male connector as planned|31.00
4=2|each|HG12-10|HG12-10|Hanger pack, planner price|24.00
5=2|each||VX-WB-200|Wall bracket, galvanized, 200 mm stand-off|145.00

[Site 002 DAV]
SiteName=Bay Point
SiteNumber=BP-07
ShipToCity=Gull Harbor
ShipToStateProvince=OR
ShipToCountry=USA
1=1|each||MD6S59-R
2=240|feet|EWW59-S
3=2|each|KF14NMS-S|KF14NMS-SW|Connector with boot|0
EOF

# A file with the damage a reader must survive quietly: the third site is
# missing, so the fourth is never read; key 3 of the first site is missing,
# so key 4 is never read; a quantity and a unit that do not convert; a line
# of blanks only.
crlf > "$out/valley-link.dav" <<'EOF'
; written by a planning program for a microwave link
[Header]
CompanyName=Valley Link Partners
Author=R. Okafor
Date=11/2/2025
JobNumber=VL-0415
FileName=/srv/plans/valley-link.tlp
Site=Cedar Knob
App=towerload

[Site 001 DAV]
SiteName=Cedar Knob
SiteNumber=CK-3
ShipToCity=Pine Hollow
ShipToStateProvince=WA
ShipToCountry=USA
1=1|each||MD8S71||
2=310|feet||EWW71-S|Waveguide run, 30\260 bend allowance|
4=6|each||HG78-10

[Site 002 DAV]
SiteName=Mill Creek
SiteNumber=MC-1
ShipToCity=Mill Creek
ShipToStateProvince=WA
ShipToCountry=USA
1=two|yards||HCF78-P
2=2|each|KF78NMS-S
3= | | | | |

[Site 004 DAV]
SiteName=Not read: site 003 is missing
1=1|each||MD4S59-R
EOF

echo "site price update files written to $out"
