load hs.modified.pdb
bg_color white
hide
show cartoon
set label_font_id, 10
set sphere_color, yellow
set_color c1 = [0.0509804,0.407843,0.121569]
select seg1, chain A and resi 1-11
select curve1, chain y and resi 1
show spheres, curve1
alter curve1, vdw=0.2
rebuild
color c1, seg1
set_color c2 = [0.152941,0.313725,0.403922]
select seg2, chain A and resi 11-19
select curve2, chain y and resi 2
show spheres, curve2
alter curve2, vdw=0.2
rebuild
color c2, seg2
set_color c3 = [0.188235,0.411765,0.960784]
select seg3, chain A and resi 19-24
select curve3, chain y and resi 3
show spheres, curve3
alter curve3, vdw=0.2
rebuild
color c3, seg3
set_color c4 = [0.243137,0.223529,0.0392157]
select seg4, chain A and resi 24-30
select curve4, chain y and resi 4
show spheres, curve4
alter curve4, vdw=0.2
rebuild
color c4, seg4
