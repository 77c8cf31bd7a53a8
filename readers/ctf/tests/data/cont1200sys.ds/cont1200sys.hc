standard nasion coil position relative to dewar (cm):
	x = 9.3
	y = 0
	z = -20
standard left ear coil position relative to dewar (cm):
	x = 0
	y = 7.3
	z = -20
standard right ear coil position relative to dewar (cm):
	x = 0
	y = -7.3
	z = -20
measured nasion coil position relative to dewar (cm):
	x = 9.3
	y = 0
	z = -20
measured left ear coil position relative to dewar (cm):
	x = 0
	y = 7.3
	z = -20
measured right ear coil position relative to dewar (cm):
	x = 0
	y = -7.3
	z = -20
measured nasion coil position relative to head (cm):
	x = 9.3
	y = 0
	z = 0
measured left ear coil position relative to head (cm):
	x = 0
	y = 7.3
	z = 0
measured right ear coil position relative to head (cm):
	x = 0
	y = -7.3
	z = 0
